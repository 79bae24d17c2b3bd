#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>

#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the local store, finalised when the object goes away.
// Parameters are bound by their name in the SQL text (":name"); a bind that fails is
// reported by the next step().
class LocalSqliteStatement {
public:
    enum class ColumnType { Integer, Float, Text, Blob, Null };

    LocalSqliteStatement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}
    LocalSqliteStatement(LocalSqliteStatement&& other) noexcept;
    LocalSqliteStatement& operator=(LocalSqliteStatement&& other) noexcept;
    LocalSqliteStatement(const LocalSqliteStatement&) = delete;
    LocalSqliteStatement& operator=(const LocalSqliteStatement&) = delete;
    ~LocalSqliteStatement();

    void bindNull(const char* name);
    void bindInteger(const char* name, qint64 value);
    void bindInteger(const char* name, std::optional<qint64> value);
    void bindBoolean(const char* name, bool value);
    void bindText(const char* name, const QString& value);
    void bindText(const char* name, const std::optional<QString>& value);

    // Advances to the next row: true when a row is available, false when the statement is done.
    Result<bool> step();
    // Runs a statement that returns no rows.
    Result<void> run();
    // Makes the statement ready to run again, for the next values bound to it.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    ColumnType columnType(int column) const;
    qint64 columnInteger(int column) const;
    QString columnText(int column) const;
    // The column as UTF-8 bytes, valid until the statement steps again.
    QByteArrayView columnBytes(int column) const;

private:
    int parameterIndex(const char* name);
    void recordBindResult(int resultCode);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::optional<Error> m_bindError;
    // A statement that is run again binds the same names in the same order each time:
    // remember where each bind of the sequence found its parameter.
    std::vector<std::pair<const char*, int>> m_parameterLookups;
    std::size_t m_lookupPosition = 0;
    // The UTF-8 form of each text parameter, by parameter index, kept until the parameter is
    // bound again: SQLite reads it in place instead of copying it, and a statement run for
    // many rows reuses the same buffers.
    std::vector<QByteArray> m_textBuffers;
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};
