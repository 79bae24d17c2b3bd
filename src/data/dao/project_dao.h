#pragma once

#include "data/database/database_connection.h"
#include "data/models/project.h"

#include <QList>

class LocalSqliteConnection;

// Reads and writes the `Project` table; projects come newest `createdAt` first. Every operation runs on the database
// thread and completes on the caller's thread; inserts reject an `id` that already exists.
class ProjectDao {
public:
    explicit ProjectDao(DatabaseConnection& connection) : m_connection(connection) {}

    void getAllProjects(QObject* context, DatabaseConnection::Completion<QList<Project>> done) const;
    // Completes with the key of the new row.
    void insertProject(const Project& project, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    void deleteAllProjects(QObject* context, DatabaseConnection::Completion<void> done) const;

    // The query of getAllProjects, for work that already runs on the database thread.
    static Result<QList<Project>> selectAll(LocalSqliteConnection& connection);
    // The SQL of getAllProjects, for work on the database thread that steps through the rows itself.
    static const char* selectAllSql();
    // The number of rows, on the database thread.
    static Result<qint64> countAll(LocalSqliteConnection& connection);
    // The insert and the deletion of all rows, for work that already runs on the database
    // thread (the backup import writes many rows in one transaction).
    static Result<void> insertAll(LocalSqliteConnection& connection, const QList<Project>& projects);
    static Result<void> deleteAll(LocalSqliteConnection& connection);

private:
    DatabaseConnection& m_connection;
};
