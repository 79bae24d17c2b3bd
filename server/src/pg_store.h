#pragma once

#include "pg_connection_pool.h"
#include "server_clock.h"
#include "sql_account_store.h"
#include "sql_attempt_store.h"
#include "sql_dashboard_store.h"
#include "sql_level_store.h"
#include "sql_project_store.h"
#include "store.h"

#include <memory>
#include <mutex>
#include <string>

namespace plenora::server {

// The Store in a PostgreSQL database, which several server instances may share: its
// schema is created on first use, and everything the instances must agree on (tokens,
// throttled attempts, the revisions behind the reply cache) lives in the database.
class PgStore : public Store {
public:
    // Connects with a libpq URI (postgresql://user:password@host:port/dbname?...) and
    // brings the schema up to date; throws PgError when that fails. poolSize connections
    // serve the requests running at one time.
    PgStore(const std::string& uri, const ServerClock& clock, int poolSize);

    AccountStore& accounts() override { return m_accounts; }
    ProjectStore& projects() override { return m_projects; }
    LevelStore<ActionLevel>& actions() override { return m_actions; }
    LevelStore<SubActionLevel>& subActions() override { return m_subActions; }
    LevelStore<TaskLevel>& tasks() override { return m_tasks; }
    DashboardStore& dashboard() override { return m_dashboard; }
    AttemptStore& attempts() override { return m_attempts; }
    // Asked on a connection of its own, so that a load balancer's check never waits behind
    // the requests holding the pool's connections.
    bool isReachable() override;

private:
    using Pool = PgConnectionPool;

    const std::string m_uri;
    std::mutex m_probeMutex;
    std::unique_ptr<PgConnection> m_probe;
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
