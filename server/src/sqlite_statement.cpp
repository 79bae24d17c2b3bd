/*
 * Wraps a prepared SQLite statement so that it can be run many times. SqliteStatement owns the
 * compiled statement, and a Use stands for one run: bind the parameters, step, read the columns of
 * the current row, then reset on destruction. A failed prepare, bind or step throws SqliteError.
 */
#include "sqlite_statement.h"

#include "sqlite_error.h"

#include <sqlite3.h>

namespace plenora::server {

namespace {

void check(sqlite3* db, int result)
{
    if (result != SQLITE_OK)
        throw SqliteError(result, sqlite3_errmsg(db));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // The length is passed because a string_view need not end in NUL. On failure SQLite leaves the
    // handle null, so nothing leaks although the destructor will not run. Only the first statement
    // in the text is compiled.
    check(db, sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                 &m_statement, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::Use::~Use()
{
    // Reset repeats the error of a failed step, which step() has already thrown, so its result is
    // ignored. It also keeps the bound values, hence the separate clearing: the next run would
    // otherwise inherit them.
    sqlite3_reset(m_statement.m_statement);
    sqlite3_clear_bindings(m_statement.m_statement);
}

SqliteStatement::Use& SqliteStatement::Use::bind(int index, std::int64_t value)
{
    check(m_statement.m_db, sqlite3_bind_int64(m_statement.m_statement, index, value));
    return *this;
}

SqliteStatement::Use& SqliteStatement::Use::bind(int index, std::string_view value)
{
    // An explicit length keeps embedded NUL characters; SQLITE_TRANSIENT copies the text.
    check(m_statement.m_db, sqlite3_bind_text64(m_statement.m_statement, index, value.data(), value.size(),
                                                SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement::Use& SqliteStatement::Use::bind(int index, const std::optional<std::string>& value)
{
    return value ? bind(index, std::string_view(*value)) : bindNull(index);
}

SqliteStatement::Use& SqliteStatement::Use::bindBlob(int index, std::string_view bytes)
{
    check(m_statement.m_db,
          sqlite3_bind_blob64(m_statement.m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement::Use& SqliteStatement::Use::bindNull(int index)
{
    check(m_statement.m_db, sqlite3_bind_null(m_statement.m_statement, index));
    return *this;
}

bool SqliteStatement::Use::step()
{
    const int result = sqlite3_step(m_statement.m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw SqliteError(result, sqlite3_errmsg(m_statement.m_db));
}

void SqliteStatement::Use::run()
{
    // Any rows are discarded, but stepping must go on until SQLite reports the end for the
    // statement to complete.
    while (step()) {
    }
}

std::int64_t SqliteStatement::Use::integer(int column) const
{
    // SQL NULL reads as 0 here; isNull() tells the two apart.
    return sqlite3_column_int64(m_statement.m_statement, column);
}

std::string_view SqliteStatement::Use::textView(int column) const
{
    // The text is fetched before its size, since the fetch may convert the value and change its
    // byte count. The view points into SQLite's memory and is valid only until the next step or
    // reset, so text() makes a copy for longer use.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.m_statement, column));
    const int size = sqlite3_column_bytes(m_statement.m_statement, column);
    return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

bool SqliteStatement::Use::isNull(int column) const
{
    return sqlite3_column_type(m_statement.m_statement, column) == SQLITE_NULL;
}

std::string SqliteStatement::Use::text(int column) const
{
    return std::string(textView(column));
}

std::optional<std::string> SqliteStatement::Use::optionalText(int column) const
{
    // Tested first because textView() gives an empty view for NULL and for an empty string alike.
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

} // namespace plenora::server
