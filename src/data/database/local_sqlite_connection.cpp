/*
 * Wraps one SQLite handle: open() creates it, moves pass it on, and the destructor closes it. SQL
 * runs either directly through execute() or as a prepared statement that borrows the handle, and
 * SQLite's result codes are turned into Result errors. Transactions are built on execute(), with
 * the state asked from SQLite rather than tracked here.
 */
#include "data/database/local_sqlite_connection.h"

#include "data/database/sqlite_error.h"

#include <sqlite3.h>

#include <utility>

Result<LocalSqliteConnection> LocalSqliteConnection::open(const QString& path, int busyTimeoutMs)
{
    sqlite3* db = nullptr;
    const QByteArray utf8Path = path.toUtf8();
    const int resultCode = sqlite3_open_v2(utf8Path.constData(), &db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (resultCode != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is built while
        // that handle is still open, then the handle is closed to avoid a leak.
        const QString message = describeSqliteError(db, resultCode);
        sqlite3_close(db);
        return Error{message};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return LocalSqliteConnection(db);
}

// The source is left with a null handle, which sqlite3_close accepts as a no-op, so only one
// object closes the database.
LocalSqliteConnection::LocalSqliteConnection(LocalSqliteConnection&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

LocalSqliteConnection& LocalSqliteConnection::operator=(LocalSqliteConnection&& other) noexcept
{
    if (this != &other) {
        sqlite3_close(m_db);
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

LocalSqliteConnection::~LocalSqliteConnection()
{
    // Every statement is finalised by its owner before the connection goes away.
    sqlite3_close(m_db);
}

// A script stops at its first error; outside a transaction, the statements before it stay in
// effect.
Result<void> LocalSqliteConnection::execute(const char* sql)
{
    const int resultCode = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (resultCode != SQLITE_OK)
        return Error{describeSqliteError(m_db, resultCode)};
    return {};
}

Result<LocalSqliteStatement> LocalSqliteConnection::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in `sql` is compiled; whatever follows it is ignored.
    const int resultCode = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (resultCode != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Error{describeSqliteError(m_db, resultCode)};
    }
    return LocalSqliteStatement(m_db, statement);
}

Result<qint64> LocalSqliteConnection::queryInteger(const char* sql)
{
    Result<LocalSqliteStatement> statement = prepare(sql);
    if (!statement)
        return Error{statement.error()};
    const Result<bool> row = statement.value().step();
    if (!row)
        return Error{row.error()};
    // A query without rows is an error here, not a zero.
    if (!row.value())
        return Error{describeSqliteError(SQLITE_ERROR, QStringLiteral("aucune ligne"))};
    return statement.value().columnInteger(0);
}

qint64 LocalSqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

qint64 LocalSqliteConnection::changes() const
{
    return sqlite3_changes64(m_db);
}

Result<void> LocalSqliteConnection::runInTransaction(TransactionMode mode, const std::function<Result<void>()>& work)
{
    // SQLite does not nest BEGIN: inside an open transaction this fails and `work` is not run.
    if (Result<void> begun = execute(mode == TransactionMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"); !begun)
        return begun;
    Result<void> done = work();
    if (done)
        done = execute("COMMIT");
    // SQLite may already have rolled back by itself (a full disk, for one).
    if (!done && inTransaction())
        execute("ROLLBACK");
    return done;
}

bool LocalSqliteConnection::inTransaction() const
{
    // Autocommit is off exactly while a transaction started by BEGIN is open.
    return sqlite3_get_autocommit(m_db) == 0;
}
