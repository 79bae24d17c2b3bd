#pragma once

#include "sqlite_connection.h"

namespace plenora::server {

// Brings a database file to the current schema: each numbered migration runs once, in
// order, and PRAGMA user_version records the last one applied.
class SqliteSchemaMigrations {
public:
    static int latestVersion();
    // Migrates up to targetVersion (the latest by default). Throws SqliteError when the
    // file is not a database or was written by a newer server.
    static void apply(SqliteConnection& connection, int targetVersion = latestVersion());
};

} // namespace plenora::server
