#pragma once

#include "pg_statement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct pg_conn;
struct pg_result;

namespace plenora::server {

// One connection to a PostgreSQL server, with a cache of prepared statements keyed by
// their SQL text. Statements write their parameters ?1, ?2, ... as for SQLite; they are
// prepared as $1, $2, ... Used by one thread at a time.
class PgConnection {
public:
    // Connects with a libpq connection string or URI (postgresql://...); throws PgError.
    explicit PgConnection(const std::string& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs SQL text without parameters (several statements may follow one another).
    void execute(std::string_view sql);
    PgStatement statement(std::string_view sql);
    // The id given to the row the last INSERT of this connection added.
    std::int64_t lastInsertId();
    // Rows changed by the last statement run (not counting those of triggers).
    std::int64_t changes() const { return m_changes; }

    // The connection was lost; reconnect() opens it again.
    bool isBroken() const;
    // Throws PgError when the server cannot be reached.
    void reconnect();

private:
    friend class PgStatement;

    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };

    // The result of a run, or PgError when it failed; remembers the rows it changed.
    pg_result* runPrepared(const std::string& name, int count, const char* const* values, const int* lengths,
                           const int* formats);
    pg_result* checked(pg_result* result);
    void keepNoticesQuiet();

    pg_conn* m_connection = nullptr;
    // SQL text → name of its prepared statement.
    std::unordered_map<std::string, std::string, SqlHash, std::equal_to<>> m_prepared;
    std::int64_t m_changes = 0;
};

// BEGIN at construction; rolled back at destruction unless commit() ran.
class PgTransaction {
public:
    // `begin` is the BEGIN statement with its isolation level.
    PgTransaction(PgConnection& connection, const char* begin);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    void commit();

private:
    PgConnection& m_connection;
    bool m_open = true;
};

} // namespace plenora::server
