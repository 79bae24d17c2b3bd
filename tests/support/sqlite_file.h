#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Direct access to a database file from a test, through a connection of its own: builds
// fixture files and inspects what the application left in them.
namespace SqliteFile {

// Runs the statements in order on the file (created when missing); fails the test on error.
void execute(const QString& path, const QStringList& statements);

qint64 userVersion(const QString& path);

// Names of the application's tables in creation order (SQLite's own tables left out).
QStringList tableNames(const QString& path);

// The columns of a table as "name type notnull pk", sorted, so that two tables with the same
// columns in another order compare equal.
QStringList columnSignatures(const QString& path, const QString& table);

// The CREATE statements SQLite keeps for every object of the file.
QStringList schemaText(const QString& path);

// One row per result row, its columns joined with "|" (NULL written as "NULL").
QStringList query(const QString& path, const QString& sql);

QByteArray bytes(const QString& path);

} // namespace SqliteFile
