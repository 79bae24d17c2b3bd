#pragma once

#include "dashboard_store.h"
#include "sqlite_connection_pool.h"

namespace plenora::server {

// The dashboard's counts and the tasks by due date in the SQLite store.
class SqliteDashboardStore : public DashboardStore {
public:
    explicit SqliteDashboardStore(SqliteConnectionPool& pool) : m_pool(pool) {}

    DashboardCounts counts(std::int64_t userId, CalendarDate today) override;
    DueTasks dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay) override;
    std::vector<TaskInContext> tasksDueBetween(std::int64_t userId, CalendarDate first, CalendarDate last) override;

private:
    SqliteConnectionPool& m_pool;
};

} // namespace plenora::server
