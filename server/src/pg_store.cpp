#include "pg_store.h"

#include "pg_schema_migrations.h"

namespace plenora::server {

PgStore::PgStore(const std::string& uri, const ServerClock& clock, int poolSize)
    : m_pool(uri, poolSize)
    , m_accounts(m_pool, clock)
    , m_projects(m_pool, clock)
    , m_actions(m_pool, clock)
    , m_subActions(m_pool, clock)
    , m_tasks(m_pool, clock)
    , m_dashboard(m_pool)
    , m_attempts(m_pool)
{
    auto db = m_pool.acquire();
    PgSchemaMigrations::apply(*db);
}

bool PgStore::isReachable()
{
    try {
        auto db = m_pool.acquire();
        return db->statement("SELECT 1").step();
    } catch (const PgError&) {
        return false;
    }
}

} // namespace plenora::server
