#pragma once

#include "server_clock.h"
#include "sqlite_account_store.h"
#include "sqlite_connection_pool.h"
#include "sqlite_dashboard_store.h"
#include "sqlite_level_store.h"
#include "sqlite_project_store.h"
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

private:
    SqliteConnectionPool m_pool;
    SqliteAccountStore m_accounts;
    SqliteProjectStore m_projects;
    SqliteLevelStore<ActionLevel> m_actions;
    SqliteLevelStore<SubActionLevel> m_subActions;
    SqliteLevelStore<TaskLevel> m_tasks;
    SqliteDashboardStore m_dashboard;
};

} // namespace plenora::server
