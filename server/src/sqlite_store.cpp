#include "sqlite_store.h"

#include "owner_only_file.h"
#include "schema_migrations.h"
#include "sqlite_error.h"

namespace plenora::server {

namespace {

const std::string& ownerOnly(const std::string& path)
{
    OwnerOnlyFile::prepareDatabase(path);
    return path;
}

} // namespace

SqliteStore::SqliteStore(const std::string& path, const ServerClock& clock, int poolSize)
    : m_pool(ownerOnly(path), poolSize)
    , m_accounts(m_pool, clock)
    , m_projects(m_pool, clock)
    , m_actions(m_pool, clock)
    , m_subActions(m_pool, clock)
    , m_tasks(m_pool, clock)
    , m_dashboard(m_pool)
    , m_attempts(m_pool)
{
    auto db = m_pool.acquire();
    SchemaMigrations::apply(*db);
}

bool SqliteStore::isReachable()
{
    try {
        auto db = m_pool.acquire();
        return db->statement("SELECT 1").step();
    } catch (const SqliteError&) {
        return false;
    }
}

} // namespace plenora::server
