#include "support/sqlite_file.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace {

struct Handle {
    explicit Handle(const QString& path)
    {
        // sqlite3_open accepts a missing file and starts an empty database, so a mistyped path
        // shows up as missing tables, not as a failure here.
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Handle() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

} // namespace

namespace SqliteFile {

// Statements before a failing one stay applied unless the list itself opens a transaction.
void execute(const QString& path, const QStringList& statements)
{
    Handle handle(path);
    for (const QString& sql : statements) {
        char* message = nullptr;
        if (sqlite3_exec(handle.db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before being freed.
            const QString error = QString::fromUtf8(message);
            sqlite3_free(message);
            qFatal("fixture statement failed: %s: %s", qPrintable(sql), qPrintable(error));
        }
    }
}

QStringList query(const QString& path, const QString& sql)
{
    Handle handle(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle.db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("fixture query failed: %s: %s", qPrintable(sql), sqlite3_errmsg(handle.db));
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Without this check a NULL would read as empty text and the two could not be told
            // apart.
            if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                columns << QStringLiteral("NULL");
            else
                columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        }
        rows << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    return rows;
}

qint64 userVersion(const QString& path)
{
    return query(path, QStringLiteral("PRAGMA user_version")).value(0).toLongLong();
}

QStringList tableNames(const QString& path)
{
    return query(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
}

QStringList columnSignatures(const QString& path, const QString& table)
{
    // A column declared "id INTEGER NOT NULL PRIMARY KEY" gives "id INTEGER 1 1". The name notnull
    // is quoted because it is also an SQL keyword.
    QStringList columns = query(path, QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk "
                                                     "FROM pragma_table_info('%1')")
                                          .arg(table));
    std::sort(columns.begin(), columns.end());
    return columns;
}

QStringList schemaText(const QString& path)
{
    // Automatic indexes have a NULL sql, and one NULL operand would turn the whole concatenated
    // row into NULL.
    return query(path, QStringLiteral("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY rowid"));
}

QByteArray bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace SqliteFile
