#pragma once

#include "pg_connection_pool.h"
#include "server_clock.h"
#include "sql_store.h"

#include <memory>
#include <mutex>
#include <string>

namespace plenora::server {

// The Store in a PostgreSQL database, which several server instances may share: its
// schema is created on first use, and everything the instances must agree on (tokens,
// throttled attempts, the revisions behind the reply cache) lives in the database.
class PgStore : public SqlStore<PgConnectionPool> {
public:
    // Connects with a libpq URI (postgresql://user:password@host:port/dbname?...) and
    // brings the schema up to date; throws PgError when that fails. poolSize connections
    // serve the requests running at one time.
    PgStore(const std::string& uri, const ServerClock& clock, int poolSize);

    // Asked on a connection of its own, so that a load balancer's check never waits behind
    // the requests holding the pool's connections.
    bool isReachable() override;

private:
    const std::string m_uri;
    std::mutex m_probeMutex;
    std::unique_ptr<PgConnection> m_probe;
};

} // namespace plenora::server
