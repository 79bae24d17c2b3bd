#pragma once

#include "data/database/database_connection.h"
#include "data/models/task.h"
#include "data/models/task_placement.h"

#include <QList>

class LocalSqliteConnection;

// Reads and writes the `Task` table; tasks come newest `createdAt` first. Every operation runs on the database
// thread and completes on the caller's thread; inserts reject an `id` that already exists.
class TaskDao {
public:
    explicit TaskDao(DatabaseConnection& connection) : m_connection(connection) {}

    void getAllTasks(QObject* context, DatabaseConnection::Completion<QList<Task>> done) const;
    // Completes with the key of the new row.
    void insertTask(const Task& task, QObject* context, DatabaseConnection::Completion<qint64> done) const;
    void deleteAllTasks(QObject* context, DatabaseConnection::Completion<void> done) const;

    // The query of getAllTasks, for work that already runs on the database thread.
    static Result<QList<Task>> selectAll(LocalSqliteConnection& connection);
    // The SQL of getAllTasks, for work on the database thread that steps through the rows itself.
    static const char* selectAllSql();
    // The number of rows, on the database thread.
    static Result<qint64> countAll(LocalSqliteConnection& connection);
    // The insert and the deletion of all rows, for work that already runs on the database
    // thread (the backup import writes many rows in one transaction).
    static Result<void> insertAll(LocalSqliteConnection& connection, const QList<Task>& tasks);
    static Result<void> deleteAll(LocalSqliteConnection& connection);
    // The project and section of every task, in no particular order, for counting on the
    // database thread.
    static Result<QList<TaskPlacement>> selectPlacements(LocalSqliteConnection& connection);

private:
    DatabaseConnection& m_connection;
};
