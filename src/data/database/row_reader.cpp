/*
 * Reads the columns of a statement's current row by name and checks their types. beginRow() must
 * be called after each step to a row and before its reads. The first problem is recorded with a
 * message; from then on reads return zero, empty text or nothing, so a caller can read a whole row
 * and look at the error once. Column positions are remembered by read order, which suits rows that
 * are read the same way each time.
 */
#include "data/database/row_reader.h"

#include "data/database/local_sqlite_statement.h"

#include <cstring>

RowReader::RowReader(const LocalSqliteStatement& statement, QString table)
    : m_statement(statement), m_table(std::move(table))
{
}

void RowReader::beginRow()
{
    // The first read of each row must line up with slot 0 again.
    m_lookupPosition = 0;
    if (m_namesRead)
        return;
    // Only once a row has been stepped to: a statement prepared while the connection still
    // knew an older schema (another connection changed a table) is prepared again by its
    // first step, and its columns may then come in another order.
    m_namesRead = true;
    const int count = m_statement.columnCount();
    m_columnNames.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        m_columnNames.push_back(m_statement.columnName(i).toStdString());
}

int RowReader::indexOf(const char* column)
{
    const std::size_t position = m_lookupPosition++;
    // Addresses are compared, not characters, so column names should be literals. If the first row
    // reads "id" then "name", slots 0 and 1 are filled and later rows skip the scan below.
    if (position < m_lookups.size() && m_lookups[position].first == column)
        return m_lookups[position].second;

    int index = -1;
    for (std::size_t i = 0; i < m_columnNames.size(); ++i) {
        // The match is case-sensitive, and the first of several equal names wins.
        if (std::strcmp(m_columnNames[i].c_str(), column) == 0) {
            index = int(i);
            break;
        }
    }
    if (position < m_lookups.size())
        m_lookups[position] = {column, index};
    else if (position == m_lookups.size())
        m_lookups.emplace_back(column, index);
    if (index < 0)
        fail(QStringLiteral("la table « %1 » n'a pas de colonne « %2 »").arg(m_table, QString::fromUtf8(column)));
    return index;
}

void RowReader::fail(QString message)
{
    // Later failures do not replace the first message.
    if (!m_error)
        m_error = Error{std::move(message)};
}

std::optional<qint64> RowReader::readInteger(const char* column, bool required)
{
    // The lookup comes before the error check, so the position advances even when the value is not
    // read.
    const int index = indexOf(column);
    if (index < 0 || m_error)
        return std::nullopt;
    switch (m_statement.columnType(index)) {
    case LocalSqliteStatement::ColumnType::Integer:
        return m_statement.columnInteger(index);
    case LocalSqliteStatement::ColumnType::Null:
        if (required)
            fail(QStringLiteral("la colonne « %1 » de la table « %2 » est vide").arg(QString::fromUtf8(column), m_table));
        return std::nullopt;
    // Floats, text and blobs are refused, whereas SQLite would silently convert them: the text
    // "12" would come back as 12.
    default:
        fail(QStringLiteral("la colonne « %1 » de la table « %2 » ne contient pas un nombre entier")
                 .arg(QString::fromUtf8(column), m_table));
        return std::nullopt;
    }
}

std::optional<QByteArrayView> RowReader::readText(const char* column, bool required)
{
    const int index = indexOf(column);
    if (index < 0 || m_error)
        return std::nullopt;
    // The type is asked before the bytes, since fetching text can convert the value and make its
    // type unreliable.
    switch (m_statement.columnType(index)) {
    case LocalSqliteStatement::ColumnType::Null:
        if (required)
            fail(QStringLiteral("la colonne « %1 » de la table « %2 » est vide").arg(QString::fromUtf8(column), m_table));
        return std::nullopt;
    case LocalSqliteStatement::ColumnType::Blob:
        fail(QStringLiteral("la colonne « %1 » de la table « %2 » ne contient pas un texte")
                 .arg(QString::fromUtf8(column), m_table));
        return std::nullopt;
    default:
        // Numbers pass too, in SQLite's text form: the integer 12 reads as "12".
        return m_statement.columnBytes(index);
    }
}

qint64 RowReader::integer(const char* column)
{
    // A failed read also gives 0, so only the recorded error tells it from a stored 0.
    return readInteger(column, true).value_or(0);
}

std::optional<qint64> RowReader::optionalInteger(const char* column)
{
    return readInteger(column, false);
}

bool RowReader::boolean(const char* column)
{
    return integer(column) != 0;
}

QString RowReader::text(const char* column)
{
    return QString::fromUtf8(readText(column, true).value_or(QByteArrayView()));
}

std::optional<QString> RowReader::optionalText(const char* column)
{
    // Nothing comes back for a NULL column, which is no error, and also for a failed read, which
    // is.
    const std::optional<QByteArrayView> bytes = readText(column, false);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// The view points into SQLite's memory without a copy, so it must be used or copied before the
// statement steps again.
QByteArrayView RowReader::textBytes(const char* column)
{
    return readText(column, true).value_or(QByteArrayView());
}

std::optional<QByteArrayView> RowReader::optionalTextBytes(const char* column)
{
    return readText(column, false);
}
