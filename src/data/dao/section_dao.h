#pragma once

#include "data/database/database_connection.h"
#include "data/models/section.h"

#include <QList>

class LocalSqliteConnection;

// Reads and writes the `Section` table; sections come in ascending `position`. Every operation runs on the database
// thread and completes on the caller's thread; inserts reject an `id` that already exists.
class SectionDao {
public:
    explicit SectionDao(DatabaseConnection& connection) : m_connection(connection) {}

    void getAllSections(QObject* context, DatabaseConnection::Completion<QList<Section>> done) const;
    // Completes with the key of the new row.
    void insertSection(const Section& section, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    void deleteAllSections(QObject* context, DatabaseConnection::Completion<void> done) const;

    // The query of getAllSections, for work that already runs on the database thread.
    static Result<QList<Section>> selectAll(LocalSqliteConnection& connection);
    // The SQL of getAllSections, for work on the database thread that steps through the rows itself.
    static const char* selectAllSql();
    // The number of rows, on the database thread.
    static Result<qint64> countAll(LocalSqliteConnection& connection);
    // The insert and the deletion of all rows, for work that already runs on the database
    // thread (the backup import writes many rows in one transaction).
    static Result<void> insertAll(LocalSqliteConnection& connection, const QList<Section>& sections);
    static Result<void> deleteAll(LocalSqliteConnection& connection);

private:
    DatabaseConnection& m_connection;
};
