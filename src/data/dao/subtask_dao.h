#pragma once

#include "data/database/database_connection.h"
#include "data/models/subtask.h"

#include <QList>

class LocalSqliteConnection;

// Reads and writes the `Subtask` table; subtasks come in ascending `position`. Every operation runs on the database
// thread and completes on the caller's thread; inserts reject an `id` that already exists.
class SubtaskDao {
public:
    explicit SubtaskDao(DatabaseConnection& connection) : m_connection(connection) {}

    void getAllSubtasks(QObject* context, DatabaseConnection::Completion<QList<Subtask>> done) const;
    // Completes with the key of the new row.
    void insertSubtask(const Subtask& subtask, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    void deleteAllSubtasks(QObject* context, DatabaseConnection::Completion<void> done) const;

    // The query of getAllSubtasks, for work that already runs on the database thread.
    static Result<QList<Subtask>> selectAll(LocalSqliteConnection& connection);
    // The SQL of getAllSubtasks, for work on the database thread that steps through the rows itself.
    static const char* selectAllSql();
    // The number of rows, on the database thread.
    static Result<qint64> countAll(LocalSqliteConnection& connection);
    // The insert and the deletion of all rows, for work that already runs on the database
    // thread (the backup import writes many rows in one transaction).
    static Result<void> insertAll(LocalSqliteConnection& connection, const QList<Subtask>& subtasks);
    static Result<void> deleteAll(LocalSqliteConnection& connection);

private:
    DatabaseConnection& m_connection;
};
