/*
 * Computes the store-wide task counts in two asynchronous steps: wait for the database to open,
 * then run readAndCount on its connection. An error at either step reaches the same completion as
 * the result would.
 */
#include "providers/dashboard_stats_provider.h"

#include "data/dao/section_dao.h"
#include "data/dao/task_dao.h"
#include "data/database/app_database.h"
#include "data/database/database_connection.h"

namespace {

Result<DashboardStats> readAndCount(LocalSqliteConnection& connection)
{
    const Result<QList<TaskPlacement>> tasks = TaskDao::selectPlacements(connection);
    if (!tasks)
        return Error{tasks.error()};
    const Result<QList<Section>> sections = SectionDao::selectAll(connection);
    if (!sections)
        return Error{sections.error()};
    return DashboardStats::compute(tasks.value(), sections.value());
}

} // namespace

std::unique_ptr<DashboardStatsProvider> makeDashboardStatsProvider(DatabaseProvider& database, QObject* owner)
{
    // The database is captured by reference and used at each computation, so it must outlive the
    // provider; `owner` is the context of both steps.
    return std::make_unique<DashboardStatsProvider>([&database, owner](DashboardStatsProvider::Completion done) {
        database.read(owner, [owner, done](const Result<std::shared_ptr<AppDatabase>>& opened) {
            if (!opened) {
                done(Error{opened.error()});
                return;
            }
            opened.value()->connection().run<DashboardStats>(owner, &readAndCount, done);
        });
    });
}
