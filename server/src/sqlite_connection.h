#pragma once

#include "sqlite_statement.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace plenora::server {

// One SQLite connection with foreign keys enforced, a busy time-out, and a cache of
// prepared statements keyed by their SQL text. Used by one thread at a time.
class SqliteConnection {
public:
    // Opens the database file, creating it when missing.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void execute(std::string_view sql);
    SqliteStatement::Use statement(std::string_view sql);
    // Rows changed by the last INSERT, UPDATE or DELETE (not counting those of triggers).
    std::int64_t changes() const;
    // The start of the WAL index, the memory that every connection to the file shares, from
    // any process, as this connection maps it: valid while the connection is open. Nothing
    // when the file is not in WAL mode or its VFS keeps the index elsewhere.
    const volatile void* walIndex();
    // Statements run where they are called, so the last one of a write has no round trip to
    // save: the transaction commits when the write's work returns (PgConnection has more).
    void commitWithNextWait() {}

private:
    // Lets the statement cache be searched with a string_view, without building a string.
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };

    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>, SqlHash, std::equal_to<>> m_statements;
};

// BEGIN at construction; rolled back at destruction unless commit() ran. A write
// transaction takes the write lock at once (BEGIN IMMEDIATE), so it never fails half-way
// for having to upgrade a read lock.
class SqliteTransaction {
public:
    enum class Kind { Read, Write };

    SqliteTransaction(SqliteConnection& connection, Kind kind);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteConnection& m_connection;
    bool m_open = true;
};

} // namespace plenora::server
