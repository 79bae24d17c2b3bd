#include "sqlite_store.h"

#include "owner_only_file.h"
#include "sqlite_schema_migrations.h"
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
    : SqlStore(clock, ownerOnly(path), poolSize)
{
    {
        auto db = m_pool.acquire();
        SqliteSchemaMigrations::apply(*db);
    }
    m_pool.watchCommits();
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
