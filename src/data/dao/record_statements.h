#pragma once

#include "core/result.h"
#include "data/database/row_reader.h"
#include "data/database/local_sqlite_connection.h"

#include <QList>
#include <QString>

#include <optional>

// The three kinds of statement the data access objects run, on the database thread. Errors
// come back as French messages about the local store.
namespace RecordStatements {

QString failure(const QString& reason);

// Every row of the query, each turned into a record; one row that cannot be read fails all.
template <typename Record>
Result<QList<Record>> selectAll(LocalSqliteConnection& connection, const char* sql, const QString& table)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return Error{failure(statement.error())};
    RowReader row(statement.value(), table);
    QList<Record> records;
    for (;;) {
        const Result<bool> stepped = statement.value().step();
        if (!stepped)
            return Error{failure(stepped.error())};
        if (!stepped.value())
            return records;
        row.beginRow();
        Record record = Record::fromRow(row);
        if (row.error())
            return Error{failure(row.error()->message)};
        records.append(std::move(record));
    }
}

template <typename Record>
Result<std::optional<Record>> selectOne(LocalSqliteConnection& connection, const char* sql, const QString& table)
{
    Result<QList<Record>> records = selectAll<Record>(connection, sql, table);
    if (!records)
        return Error{records.error()};
    if (records.value().isEmpty())
        return std::optional<Record>();
    return std::optional<Record>(records.value().first());
}

// Runs a statement that writes `record` (its fields bound by name) and completes with the
// key of the last inserted row.
template <typename Record>
Result<qint64> write(LocalSqliteConnection& connection, const char* sql, const Record& record)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return Error{failure(statement.error())};
    record.bindTo(statement.value());
    if (Result<void> ran = statement.value().run(); !ran)
        return Error{failure(ran.error())};
    return connection.lastInsertRowId();
}

// Writes every record with one statement prepared once, in list order; stops at the first
// record that fails.
template <typename Record>
Result<void> writeAll(LocalSqliteConnection& connection, const char* sql, const QList<Record>& records)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return Error{failure(statement.error())};
    for (const Record& record : records) {
        record.bindTo(statement.value());
        if (Result<void> ran = statement.value().run(); !ran)
            return Error{failure(ran.error())};
        statement.value().reset();
    }
    return {};
}

Result<void> run(LocalSqliteConnection& connection, const char* sql);

// The integer a COUNT query gives.
Result<qint64> count(LocalSqliteConnection& connection, const char* sql);

} // namespace RecordStatements
