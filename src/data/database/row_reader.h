#pragma once

#include "core/result.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class LocalSqliteStatement;

// Reads the columns of the current row of a query by name, as the record conversions need
// them. The first problem (a missing column, a NULL where a value is required, a value of
// the wrong kind) is kept and fails the row; later reads then return empty values.
class RowReader {
public:
    RowReader(const LocalSqliteStatement& statement, QString table);

    // Call before reading each row, once the statement has stepped to it.
    void beginRow();

    qint64 integer(const char* column);
    std::optional<qint64> optionalInteger(const char* column);
    // Any non-zero value reads as true.
    bool boolean(const char* column);
    QString text(const char* column);
    std::optional<QString> optionalText(const char* column);
    // The same as text(), as the UTF-8 bytes stored, valid until the next row.
    QByteArrayView textBytes(const char* column);
    std::optional<QByteArrayView> optionalTextBytes(const char* column);

    const std::optional<Error>& error() const { return m_error; }

private:
    // Index of the column, or -1 after recording that it is missing.
    int indexOf(const char* column);
    std::optional<qint64> readInteger(const char* column, bool required);
    std::optional<QByteArrayView> readText(const char* column, bool required);
    void fail(QString message);

    const LocalSqliteStatement& m_statement;
    QString m_table;
    std::vector<std::string> m_columnNames;
    bool m_namesRead = false;
    // The records read their columns in the same order on every row: remember where each
    // read of the sequence found its column.
    std::vector<std::pair<const char*, int>> m_lookups;
    std::size_t m_lookupPosition = 0;
    std::optional<Error> m_error;
};
