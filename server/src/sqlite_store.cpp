#include "sqlite_store.h"

#include "owner_only_file.h"
#include "sqlite_schema_migrations.h"
#include "sqlite_error.h"

#include <memory>
#include <vector>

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
        using Lease = SqliteConnectionPool::Lease;
        std::vector<std::unique_ptr<Lease>> connections;
        connections.push_back(std::unique_ptr<Lease>(new Lease(m_pool.acquire())));
        SqliteSchemaMigrations::apply(**connections.front());
        // Every connection of the pool, each leased once, gets what lives with it.
        while (static_cast<int>(connections.size()) < poolSize)
            connections.push_back(std::unique_ptr<Lease>(new Lease(m_pool.acquire())));
        for (const auto& db : connections)
            SqliteSchemaMigrations::prepareConnection(**db);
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
