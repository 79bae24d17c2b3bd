#pragma once

#include "server_clock.h"
#include "sql_account_store.h"
#include "sql_attempt_store.h"
#include "sql_dashboard_store.h"
#include "sql_level_store.h"
#include "sql_project_store.h"
#include "sqlite_connection_pool.h"
#include "store.h"

#include <string>

namespace plenora::server {

// The Store in one SQLite file in WAL mode, created with its schema on first use and
// readable by its owner only.
class SqliteStore : public Store {
public:
    // Opens (or creates) the file and brings its schema up to date; throws SqliteError
    // when that fails. poolSize connections serve the requests running at one time.
    SqliteStore(const std::string& path, const ServerClock& clock, int poolSize);

    AccountStore& accounts() override { return m_accounts; }
    ProjectStore& projects() override { return m_projects; }
    LevelStore<ActionLevel>& actions() override { return m_actions; }
    LevelStore<SubActionLevel>& subActions() override { return m_subActions; }
    LevelStore<TaskLevel>& tasks() override { return m_tasks; }
    DashboardStore& dashboard() override { return m_dashboard; }
    AttemptStore& attempts() override { return m_attempts; }
    bool isReachable() override;

private:
    using Pool = SqliteConnectionPool;

    Pool m_pool;
    SqlAccountStore<Pool> m_accounts;
    SqlProjectStore<Pool> m_projects;
    SqlLevelStore<Pool, ActionLevel> m_actions;
    SqlLevelStore<Pool, SubActionLevel> m_subActions;
    SqlLevelStore<Pool, TaskLevel> m_tasks;
    SqlDashboardStore<Pool> m_dashboard;
    SqlAttemptStore<Pool> m_attempts;
};

} // namespace plenora::server
