#pragma once

#include "server_clock.h"
#include "sql_store.h"
#include "sqlite_connection_pool.h"

#include <string>

namespace plenora::server {

// The Store in one SQLite file in WAL mode, created with its schema on first use and
// readable by its owner only.
class SqliteStore : public SqlStore<SqliteConnectionPool> {
public:
    // Opens (or creates) the file and brings its schema up to date; throws SqliteError
    // when that fails. poolSize connections serve the requests running at one time.
    SqliteStore(const std::string& path, const ServerClock& clock, int poolSize);

    bool isReachable() override;
};

} // namespace plenora::server
