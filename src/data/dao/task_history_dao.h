#pragma once

#include "data/database/database_connection.h"
#include "data/models/task_history.h"

#include <QList>

class LocalSqliteConnection;

// Reads and writes the `TaskHistory` table; rows come newest `timestamp` first. Every operation runs on the database
// thread and completes on the caller's thread; inserts reject an `id` that already exists.
class TaskHistoryDao {
public:
    explicit TaskHistoryDao(DatabaseConnection& connection) : m_connection(connection) {}

    void getAllHistory(QObject* context, DatabaseConnection::Completion<QList<TaskHistory>> done) const;
    // Completes with the key of the new row.
    void insertHistory(const TaskHistory& history, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    void deleteAllHistory(QObject* context, DatabaseConnection::Completion<void> done) const;

    // The query of getAllHistory, for work that already runs on the database thread.
    static Result<QList<TaskHistory>> selectAll(LocalSqliteConnection& connection);
    // The SQL of getAllHistory, for work on the database thread that steps through the rows itself.
    static const char* selectAllSql();
    // The insert and the deletion of all rows, for work that already runs on the database
    // thread (the backup import writes many rows in one transaction).
    static Result<void> insertAll(LocalSqliteConnection& connection, const QList<TaskHistory>& history);
    static Result<void> deleteAll(LocalSqliteConnection& connection);

private:
    DatabaseConnection& m_connection;
};
