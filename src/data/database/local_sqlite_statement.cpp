/*
 * Wraps one prepared statement through its cycle: bind by name, step through the rows, read
 * columns, then reset() before binding again. Binds return nothing; the first failure is kept and
 * step() reports it instead of running the statement. Two caches make repeated runs cheap: the
 * parameter found by each bind of the sequence, and the UTF-8 buffers that SQLite reads in place.
 */
#include "data/database/local_sqlite_statement.h"

#include "data/database/sqlite_error.h"

#include <sqlite3.h>

#include <string>
#include <utility>

// Bound text points into the buffers. Moving the vector hands over its storage without relocating
// the bytes, so existing bindings stay valid in the new object.
LocalSqliteStatement::LocalSqliteStatement(LocalSqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_statement(std::exchange(other.m_statement, nullptr)),
      m_bindError(std::move(other.m_bindError)),
      m_parameterLookups(std::move(other.m_parameterLookups)),
      m_lookupPosition(other.m_lookupPosition),
      m_textBuffers(std::move(other.m_textBuffers)),
      m_encoder(std::move(other.m_encoder))
{
}

LocalSqliteStatement& LocalSqliteStatement::operator=(LocalSqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The old statement goes first, while the buffers its bindings point into still exist.
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_bindError = std::move(other.m_bindError);
        m_parameterLookups = std::move(other.m_parameterLookups);
        m_lookupPosition = other.m_lookupPosition;
        m_textBuffers = std::move(other.m_textBuffers);
        m_encoder = std::move(other.m_encoder);
    }
    return *this;
}

// The body runs before the members are destroyed, so the statement is finalised before its text
// buffers are freed.
LocalSqliteStatement::~LocalSqliteStatement()
{
    sqlite3_finalize(m_statement);
}

int LocalSqliteStatement::parameterIndex(const char* name)
{
    const std::size_t position = m_lookupPosition++;
    // This compares addresses, not characters, so names should be string literals. Binding "table"
    // then "column" fills slots 0 and 1; after reset() the same two binds are answered from those
    // slots. Another address at a position falls through to a real lookup, which replaces the
    // slot.
    if (position < m_parameterLookups.size() && m_parameterLookups[position].first == name)
        return m_parameterLookups[position].second;

    const std::string parameter = std::string(":") + name;
    const int index = sqlite3_bind_parameter_index(m_statement, parameter.c_str());
    if (position < m_parameterLookups.size())
        m_parameterLookups[position] = {name, index};
    else if (position == m_parameterLookups.size())
        m_parameterLookups.emplace_back(name, index);
    // SQLite numbers parameters from 1, so 0 means that the name is not in the SQL text.
    if (index == 0 && !m_bindError)
        m_bindError = Error{describeSqliteError(SQLITE_RANGE, QStringLiteral("paramètre inconnu :%1").arg(QString::fromUtf8(name)))};
    return index;
}

void LocalSqliteStatement::recordBindResult(int resultCode)
{
    // Only the first failure is kept, as later ones may merely follow from it.
    if (resultCode != SQLITE_OK && !m_bindError)
        m_bindError = Error{describeSqliteError(m_db, resultCode)};
}

void LocalSqliteStatement::bindNull(const char* name)
{
    if (const int index = parameterIndex(name))
        recordBindResult(sqlite3_bind_null(m_statement, index));
}

void LocalSqliteStatement::bindInteger(const char* name, qint64 value)
{
    if (const int index = parameterIndex(name))
        recordBindResult(sqlite3_bind_int64(m_statement, index, value));
}

void LocalSqliteStatement::bindInteger(const char* name, std::optional<qint64> value)
{
    if (value)
        bindInteger(name, *value);
    else
        bindNull(name);
}

void LocalSqliteStatement::bindBoolean(const char* name, bool value)
{
    bindInteger(name, qint64(value ? 1 : 0));
}

void LocalSqliteStatement::bindText(const char* name, const QString& value)
{
    const int index = parameterIndex(name);
    if (!index)
        return;
    // Buffers are addressed by SQLite's index, which starts at 1, so slot 0 stays unused: index 3
    // needs a list of 4.
    if (m_textBuffers.size() <= std::size_t(index))
        m_textBuffers.resize(std::size_t(index) + 1);
    // The buffer only grows; its data stays where it is when the list of buffers grows.
    QByteArray& buffer = m_textBuffers[std::size_t(index)];
    // The required space is an upper bound, so the real length is taken from the end pointer:
    // "été" occupies 5 bytes, whatever was reserved.
    const qsizetype needed = m_encoder.requiredSpace(value.size());
    if (buffer.size() < needed)
        buffer.resize(needed);
    const char* end = m_encoder.appendToBuffer(buffer.data(), value);
    // SQLITE_STATIC promises that the bytes stay put and unchanged while bound. The pointer is
    // never null, so a null QString is stored as empty text; only an empty optional gives NULL.
    recordBindResult(
        sqlite3_bind_text(m_statement, index, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC));
}

void LocalSqliteStatement::bindText(const char* name, const std::optional<QString>& value)
{
    if (value)
        bindText(name, *value);
    else
        bindNull(name);
}

Result<bool> LocalSqliteStatement::step()
{
    // Checked before stepping, because SQLite would treat an unbound parameter as NULL and run
    // anyway.
    if (m_bindError)
        return *m_bindError;
    const int resultCode = sqlite3_step(m_statement);
    if (resultCode == SQLITE_ROW)
        return true;
    if (resultCode == SQLITE_DONE)
        return false;
    return Error{describeSqliteError(m_db, resultCode)};
}

Result<void> LocalSqliteStatement::run()
{
    for (;;) {
        // Any rows that do come back are discarded until the statement is done.
        const Result<bool> stepped = step();
        if (!stepped)
            return Error{stepped.error()};
        if (!stepped.value())
            return {};
    }
}

void LocalSqliteStatement::reset()
{
    // The outcome of the last run was already reported by step().
    sqlite3_reset(m_statement);
    // SQLite keeps the bound values across a reset, so a parameter that is not bound again runs
    // with its previous value. Only the recorded error and the position in the bind sequence start
    // afresh.
    m_bindError.reset();
    m_lookupPosition = 0;
}

int LocalSqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString LocalSqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

LocalSqliteStatement::ColumnType LocalSqliteStatement::columnType(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

qint64 LocalSqliteStatement::columnInteger(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString LocalSqliteStatement::columnText(int column) const
{
    return QString::fromUtf8(columnBytes(column));
}

QByteArrayView LocalSqliteStatement::columnBytes(int column) const
{
    // The text is fetched before the size: this call may convert the value to UTF-8, and the byte
    // count must describe the converted form. A NULL column gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return QByteArrayView(text, size);
}
