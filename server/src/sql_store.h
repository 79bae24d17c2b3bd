#pragma once

#include "server_clock.h"
#include "sql_account_store.h"
#include "sql_attempt_store.h"
#include "sql_dashboard_store.h"
#include "sql_idempotency_store.h"
#include "sql_level_store.h"
#include "sql_project_store.h"
#include "store.h"

#include <utility>

namespace plenora::server {

// The Store on a SQL engine: its connection pool and the calls of every concern, written
// once over the pool. An engine's store adds how it opens and migrates its database.
template <typename Pool>
class SqlStore : public Store {
public:
    AccountStore& accounts() override { return m_accounts; }
    ProjectStore& projects() override { return m_projects; }
    LevelStore<ActionLevel>& actions() override { return m_actions; }
    LevelStore<SubActionLevel>& subActions() override { return m_subActions; }
    LevelStore<TaskLevel>& tasks() override { return m_tasks; }
    DashboardStore& dashboard() override { return m_dashboard; }
    AttemptStore& attempts() override { return m_attempts; }
    IdempotencyStore& idempotency() override { return m_idempotency; }
    ChangeFeed& changes() override { return m_changes; }

protected:
    // poolArguments build the pool.
    template <typename... PoolArguments>
    explicit SqlStore(const ServerClock& clock, PoolArguments&&... poolArguments)
        : m_pool(m_changes, std::forward<PoolArguments>(poolArguments)...)
        , m_accounts(m_pool, clock)
        , m_projects(m_pool, clock)
        , m_actions(m_pool, clock)
        , m_subActions(m_pool, clock)
        , m_tasks(m_pool, clock)
        , m_dashboard(m_pool)
        , m_attempts(m_pool)
        , m_idempotency(m_pool, clock)
    {
    }

    // Before the pool, which publishes on it until it is gone.
    ChangeFeed m_changes;
    Pool m_pool;

private:
    SqlAccountStore<Pool> m_accounts;
    SqlProjectStore<Pool> m_projects;
    SqlLevelStore<Pool, ActionLevel> m_actions;
    SqlLevelStore<Pool, SubActionLevel> m_subActions;
    SqlLevelStore<Pool, TaskLevel> m_tasks;
    SqlDashboardStore<Pool> m_dashboard;
    SqlAttemptStore<Pool> m_attempts;
    SqlIdempotencyStore<Pool> m_idempotency;
};

} // namespace plenora::server
