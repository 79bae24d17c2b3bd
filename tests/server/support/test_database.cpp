/*
 * Gives the server tests a database on either engine and lets them read it directly. An
 * environment variable selects the engine for the whole process: SQLite gets a file in the
 * caller's folder, PostgreSQL a new database on one shared cluster. The cluster is created on
 * first use under a mutex and destroyed by the Scope, so references from cluster() must not
 * outlive it.
 */
#include "test_database.h"

#include "pg_connection.h"
#include "postgres_cluster.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace {

// One cluster per test process, started on first use and removed with the Scope.
std::mutex clusterMutex;
std::unique_ptr<PostgresCluster> sharedCluster;

// PostgreSQL sends a bytea as \x and its bytes in hexadecimal.
std::string bytesOf(const std::string& text)
{
    if (!text.starts_with("\\x"))
        return text;
    std::string bytes;
    // Two digits make one byte: "\x4142" becomes "AB".
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

bool TestDatabase::isPostgresql()
{
    return qgetenv("PLENORA_TEST_DATABASE") == "postgresql";
}

std::string TestDatabase::unavailableReason()
{
    if (isPostgresql() && PostgresCluster::binaryFolder().isEmpty())
        return "PostgreSQL is not installed (no initdb and pg_ctl under /usr/lib/postgresql/*/bin): "
               "the PostgreSQL run of this suite is skipped.";
    return {};
}

TestDatabase::Scope::~Scope()
{
    const std::lock_guard lock(clusterMutex);
    // Destroying the cluster stops its server; without a cluster this does nothing.
    sharedCluster.reset();
}

PostgresCluster& TestDatabase::cluster()
{
    const std::lock_guard lock(clusterMutex);
    if (!sharedCluster)
        sharedCluster = std::make_unique<PostgresCluster>();
    return *sharedCluster;
}

std::string TestDatabase::freshLocation(const QTemporaryDir& folder)
{
    if (isPostgresql())
        return cluster().createDatabase();
    return folder.filePath(QStringLiteral("server.db")).toStdString();
}

std::vector<std::string> TestDatabase::columnValues(const std::string& location, const std::string& sql)
{
    std::vector<std::string> values;
    if (isPostgresql()) {
        // A connection of its own, separate from those of the server under test.
        plenora::server::PgConnection db(location);
        auto rows = db.statement(sql);
        while (rows.step())
            values.push_back(bytesOf(rows.text(0)));
        return values;
    }
    sqlite3* db = nullptr;
    // Opened read-only, so a check cannot alter the data it inspects.
    sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        // The length is passed explicitly so that zero bytes inside a blob are kept.
        values.emplace_back(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}
