#pragma once

#include "pg_statement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace plenora::server {

// One connection to a PostgreSQL server, with a cache of prepared statements keyed by
// their SQL text. Statements write their parameters ?1, ?2, ... as for SQLite; they are
// prepared as $1, $2, ... Used by one thread at a time.
//
// The connection runs in libpq's pipeline mode: a statement whose result is not needed at
// once (BEGIN, an UPDATE run for its effect) is sent without waiting, and its result is
// read with that of the next statement waited for. A request then waits for the database a
// few times instead of once per statement; a failure is reported at the next wait.
class PgConnection {
public:
    // Connects with a libpq connection string or URI (postgresql://...); throws PgError.
    explicit PgConnection(const std::string& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs SQL text without parameters, several statements allowed, and waits for it.
    void execute(std::string_view sql);
    // Sends one statement without parameters, without waiting.
    void send(const char* sql);
    // Hands what was sent to the server now, without waiting for its results.
    void flush();
    // Waits for everything sent; throws PgError for the first failure among it.
    void wait();
    // What was sent so far is read at the next wait without its failures being reported:
    // for the ROLLBACK that ends a transaction whatever became of it.
    void forgetFailuresSoFar();
    // The next wait sends COMMIT behind what was sent, so that the last statement of a
    // write transaction and its commit cost one round trip: the user's row it holds is
    // let go that much sooner. A failure before the COMMIT leaves the transaction to be
    // rolled back; nothing may be sent in the transaction after that wait.
    void commitWithNextWait();
    // Whether a wait committed the transaction so; forgets that, and a request no wait
    // took up. Called as a transaction ends.
    bool takeEarlyCommit();
    // While held, commitWithNextWait() does nothing: the work running is part of a larger
    // transaction, which commits after it (PgConnectionPool::writeJoinable).
    void holdCommit(bool held) { m_commitHeld = held; }
    bool isCommitHeld() const { return m_commitHeld; }
    // Sends COMMIT, then the notices asked for by notifyAfterCommit(), without waiting. A
    // lost connection while its outcome is awaited throws CommitOutcomeUnknown.
    void sendCommit();
    // Once the transaction commits, the server tells every listener on `channel` (LISTEN)
    // `payload`, sent after the COMMIT so that committing takes no lock shared by every
    // writer of the database. Forgotten when the transaction rolls back.
    void notifyAfterCommit(const char* channel, std::string payload);
    void forgetNotices() { m_notices.clear(); }
    PgStatement statement(std::string_view sql);
    // Rows changed by the last statement run (not counting those of triggers).
    std::int64_t changes();
    // How many waits have succeeded: every statement sent before one of them succeeded.
    std::uint64_t successfulWaits() const { return m_successfulWaits; }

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

    // A command sent whose result is not read yet.
    struct Sent {
        // The SQL text of a statement being prepared: forgotten if the preparation fails.
        std::string preparing;
        bool failureReported = true;
        bool isCommit = false;
    };
    struct Notice {
        const char* channel;
        std::string payload;
        bool operator==(const Notice&) const = default;
    };

    void sendPrepared(const std::string& name, int count, const char* const* values, const int* lengths,
                      const int* formats);
    // Waits for everything sent and gives the result of the last command (the caller owns it).
    pg_result* waitForLast();
    void throwIfSendFailed(int sent);
    void startPipeline();

    pg_conn* m_connection = nullptr;
    // SQL text → name of its prepared statement.
    std::unordered_map<std::string, std::string, SqlHash, std::equal_to<>> m_prepared;
    std::vector<Sent> m_sent;
    std::vector<Notice> m_notices;
    std::int64_t m_changes = 0;
    std::uint64_t m_successfulWaits = 0;
    int m_nextName = 0;
    bool m_commitWithNextWait = false;
    bool m_committedEarly = false;
    bool m_commitHeld = false;
};

// BEGIN at construction; rolled back at destruction unless commit() ran.
class PgTransaction {
public:
    // `begin` is the BEGIN statement with its isolation level; it is sent without waiting.
    PgTransaction(PgConnection& connection, const char* begin);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    // Commits and waits for the outcome, unless the last statement's wait carried the
    // COMMIT (PgConnection::commitWithNextWait): a write is confirmed only once it is durable.
    void commit();

private:
    PgConnection& m_connection;
    bool m_open = true;
};

} // namespace plenora::server
