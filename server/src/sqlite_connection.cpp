#include "sqlite_connection.h"

#include "sqlite_error.h"

#include <sqlite3.h>

namespace plenora::server {

namespace {

constexpr int busyTimeoutMs = 5000;
// The size of the WAL index's pieces, as SQLite maps them.
constexpr int walIndexPieceBytes = 32768;

} // namespace

SqliteConnection::SqliteConnection(const std::string& path)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed.
        // The text is copied first because closing frees it, and a throwing constructor runs no
        // destructor.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(result);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(result, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // SQLite sets this per connection, and without it the schema's cascading deletes would not
    // run.
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA synchronous = NORMAL");
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses while prepared statements remain, and the member itself would be
    // destroyed only after this body.
    m_statements.clear();
    sqlite3_close(m_db);
}

void SqliteConnection::execute(std::string_view sql)
{
    char* error = nullptr;
    // The copy supplies the terminating null that a string_view need not have.
    const int result = sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(result);
        sqlite3_free(error);
        throw SqliteError(result, message);
    }
}

SqliteStatement::Use SqliteConnection::statement(std::string_view sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(std::string(sql), std::make_unique<SqliteStatement>(m_db, sql)).first;
    return SqliteStatement::Use(*found->second);
}

std::int64_t SqliteConnection::changes() const
{
    return sqlite3_changes64(m_db);
}

const volatile void* SqliteConnection::walIndex()
{
    // A read opens the WAL, and with it the index, for this connection; a file in another mode
    // has no index (and asking the VFS for one would create it).
    statement("SELECT count(*) FROM sqlite_master").step();
    {
        auto mode = statement("PRAGMA journal_mode");
        if (!mode.step() || mode.text(0) != "wal")
            return nullptr;
    }
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return nullptr;
    // Maps nothing anew: the piece is already mapped for this connection, which is given it.
    volatile void* piece = nullptr;
    if (file->pMethods->xShmMap(file, 0, walIndexPieceBytes, 0, &piece) != SQLITE_OK)
        return nullptr;
    return piece;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, Kind kind) : m_connection(connection)
{
    m_connection.execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_open)
        return;
    try {
        m_connection.execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite has already rolled the transaction back itself after some errors.
    }
}

void SqliteTransaction::commit()
{
    // If COMMIT throws, m_open stays true and the destructor still rolls back.
    m_connection.execute("COMMIT");
    m_open = false;
}

} // namespace plenora::server
