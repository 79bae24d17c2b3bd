#pragma once

#include "core/result.h"
#include "data/database/local_sqlite_statement.h"

#include <QString>

#include <functional>

struct sqlite3;

// One open connection to the local store's SQLite file, closed when the object goes away.
// It is used by one thread at a time (the database worker), so it carries no locking of its
// own. Every failure comes back as a Result with a French sentence the user can act on, and
// statements bind Qt strings by parameter name. (plenora-server has a connection of its own
// for its store: standard strings, numbered parameters, a cache of prepared statements and
// exceptions, behind the same interface as its PostgreSQL connection.)
class LocalSqliteConnection {
public:
    // Opens the file for reading and writing, creating it when it is missing. A connection
    // that is already locked by another program waits up to `busyTimeoutMs` before failing.
    static Result<LocalSqliteConnection> open(const QString& path, int busyTimeoutMs);

    LocalSqliteConnection(LocalSqliteConnection&& other) noexcept;
    LocalSqliteConnection& operator=(LocalSqliteConnection&& other) noexcept;
    LocalSqliteConnection(const LocalSqliteConnection&) = delete;
    LocalSqliteConnection& operator=(const LocalSqliteConnection&) = delete;
    ~LocalSqliteConnection();

    // Runs one statement (or a fixed script) that takes no parameters.
    Result<void> execute(const char* sql);
    Result<LocalSqliteStatement> prepare(const char* sql);
    // Runs a statement whose first column of its first row is an integer (e.g. a pragma).
    Result<qint64> queryInteger(const char* sql);

    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    bool inTransaction() const;

    enum class TransactionMode {
        Deferred,  // for reads that must see one state of the file
        Immediate, // for writes: the file's write lock is taken before anything changes
    };
    // Runs `work` in one transaction, committed when it succeeds and rolled back when it or
    // the commit fails, so the file keeps all of its changes or none.
    Result<void> runInTransaction(TransactionMode mode, const std::function<Result<void>()>& work);

private:
    explicit LocalSqliteConnection(sqlite3* db) : m_db(db) {}

    sqlite3* m_db = nullptr;
};
