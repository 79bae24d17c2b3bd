/*
 * Stores and reads the change records of tasks, building each operation from a constant SQL string
 * and a RecordStatements helper. The static methods need a connection and run in place; the member
 * methods route the same work through m_connection.run and deliver the outcome to the completion.
 */
#include "data/dao/task_history_dao.h"

#include "data/dao/record_statements.h"

namespace {
// The newest entry comes first whatever the order of insertion; entries with an equal timestamp
// have no fixed order among themselves.
constexpr char kSelectAll[] = "SELECT * FROM TaskHistory ORDER BY timestamp DESC";
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `TaskHistory` (`id`, `taskId`, `changeType`, `oldValue`, `newValue`, "
    "`timestamp`) VALUES (:id, :taskId, :changeType, :oldValue, :newValue, :timestamp)";
constexpr char kDeleteAll[] = "DELETE FROM TaskHistory";
} // namespace

const char* TaskHistoryDao::selectAllSql()
{
    return kSelectAll;
}

// Prepares the insert once and reuses it for each entry, so a long history costs one prepare. An
// entry that fails ends the loop, with the earlier ones left to the caller's transaction.
Result<void> TaskHistoryDao::insertAll(LocalSqliteConnection& connection, const QList<TaskHistory>& history)
{
    return RecordStatements::writeAll(connection, kInsert, history);
}

Result<void> TaskHistoryDao::deleteAll(LocalSqliteConnection& connection)
{
    return RecordStatements::run(connection, kDeleteAll);
}

Result<QList<TaskHistory>> TaskHistoryDao::selectAll(LocalSqliteConnection& connection)
{
    return RecordStatements::selectAll<TaskHistory>(connection, kSelectAll, QStringLiteral("TaskHistory"));
}

void TaskHistoryDao::getAllHistory(QObject* context, DatabaseConnection::Completion<QList<TaskHistory>> done) const
{
    m_connection.run<QList<TaskHistory>>(context, &TaskHistoryDao::selectAll, std::move(done));
}

void TaskHistoryDao::insertHistory(const TaskHistory& history, QObject* context, DatabaseConnection::Completion<qint64> done) const
{
    // Captures a copy of the entry, as the reference is only sure to be valid during this call.
    m_connection.run<qint64>(
        context, [history](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, history); },
        std::move(done));
}

void TaskHistoryDao::deleteAllHistory(QObject* context, DatabaseConnection::Completion<void> done) const
{
    m_connection.run<void>(context, &TaskHistoryDao::deleteAll, std::move(done));
}
