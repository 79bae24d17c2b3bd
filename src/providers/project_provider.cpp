/*
 * Builds the provider of the local projects, which opens the database through its provider and
 * then queries the project DAO.
 */
#include "providers/project_provider.h"

#include "data/dao/project_dao.h"
#include "data/database/app_database.h"

std::unique_ptr<ProjectsProvider> makeProjectsProvider(DatabaseProvider& database, QObject* owner)
{
    auto provider = std::make_unique<ProjectsProvider>([&database, owner](ProjectsProvider::Completion done) {
        database.read(owner, [owner, done](const Result<std::shared_ptr<AppDatabase>>& opened) {
            if (!opened) {
                done(Error{opened.error()});
                return;
            }
            opened.value()->projectDao().getAllProjects(owner, done);
        });
    });
    // Forwards the invalidation, so the list is not kept from an earlier database value; the
    // connection ends with either provider.
    QObject::connect(&database, &AsyncProviderBase::invalidated, provider.get(), &AsyncProviderBase::invalidate);
    return provider;
}
