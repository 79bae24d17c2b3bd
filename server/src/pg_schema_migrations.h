#pragma once

#include "pg_connection.h"

namespace plenora::server {

// Brings a PostgreSQL database to the current schema: the same numbered migrations as
// SqliteSchemaMigrations, written for PostgreSQL; the table schema_version records the
// last one applied. Servers starting together on one database migrate it once, one after
// another.
class PgSchemaMigrations {
public:
    static int latestVersion();
    // The SQLSTATE of a transaction that refused the request's access token.
    static constexpr const char* tokenRefusedState = "PN401";
    // Migrates up to targetVersion (the latest by default). Throws PgError when the
    // database was written by a newer server or a migration fails.
    static void apply(PgConnection& connection, int targetVersion = latestVersion());
};

} // namespace plenora::server
