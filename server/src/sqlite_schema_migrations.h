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
    // Makes on a connection to a file of the latest schema what lives with the connection
    // rather than in the file: the triggers that keep each user's counts. Every connection
    // that writes to the file must have them.
    static void prepareConnection(SqliteConnection& connection);
};

} // namespace plenora::server
