#include "pg_store.h"

#include "pg_schema_migrations.h"

namespace plenora::server {

PgStore::PgStore(const std::string& uri, const ServerClock& clock, int poolSize)
    : SqlStore(clock, uri, poolSize), m_uri(uri)
{
    auto db = m_pool.acquire();
    PgSchemaMigrations::apply(*db);
}

bool PgStore::isReachable()
{
    const std::lock_guard lock(m_probeMutex);
    try {
        if (!m_probe)
            m_probe = std::make_unique<PgConnection>(m_uri);
        return m_probe->statement("SELECT 1").step();
    } catch (const PgError&) {
        // Opened afresh at the next check.
        m_probe.reset();
        return false;
    }
}

} // namespace plenora::server
