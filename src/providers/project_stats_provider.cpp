/*
 * Computes the per-project counts by waiting for the opened database, then running readAndCount on
 * its connection. A failed opening or query goes to the completion as an error. The provider is
 * also tied to the database provider, so invalidating that one invalidates these counts.
 */
#include "providers/project_stats_provider.h"

#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/task_dao.h"
#include "data/database/app_database.h"
#include "data/database/database_connection.h"

namespace {

// Stops at the first failing query, so counts are never computed from part of the tables.
Result<ProjectStatsMap> readAndCount(LocalSqliteConnection& connection)
{
    const Result<QList<TaskPlacement>> tasks = TaskDao::selectPlacements(connection);
    if (!tasks)
        return Error{tasks.error()};
    const Result<QList<Section>> sections = SectionDao::selectAll(connection);
    if (!sections)
        return Error{sections.error()};
    const Result<QList<Project>> projects = ProjectDao::selectAll(connection);
    if (!projects)
        return Error{projects.error()};
    return ProjectStats::compute(tasks.value(), sections.value(), projects.value());
}

} // namespace

std::unique_ptr<ProjectStatsProvider> makeProjectStatsProvider(DatabaseProvider& database, QObject* owner)
{
    auto provider = std::make_unique<ProjectStatsProvider>([&database, owner](ProjectStatsProvider::Completion done) {
        database.read(owner, [owner, done](const Result<std::shared_ptr<AppDatabase>>& opened) {
            if (!opened) {
                done(Error{opened.error()});
                return;
            }
            opened.value()->connection().run<ProjectStatsMap>(owner, &readAndCount, done);
        });
    });
    // The provider is the receiver, so the connection ends when it is destroyed.
    QObject::connect(&database, &AsyncProviderBase::invalidated, provider.get(), &AsyncProviderBase::invalidate);
    return provider;
}
