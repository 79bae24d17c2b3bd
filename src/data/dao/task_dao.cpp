/*
 * Runs the Task table's statements through RecordStatements, either directly on a given connection
 * or by way of m_connection.run for callers elsewhere. Besides full tasks it can read only the
 * project and section of each one, which spares a caller that just counts from loading titles,
 * descriptions and notes.
 */
#include "data/dao/task_dao.h"

#include "data/dao/record_statements.h"

namespace {
constexpr char kSelectAll[] = "SELECT * FROM Task ORDER BY createdAt DESC";
// The column list and the VALUES list run in the same order and must stay in step, as SQLite pairs
// them by position; the named parameters only decide which bound value lands in each place.
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `Task` (`id`, `sectionId`, `projectId`, `title`, `description`, `labels`, "
    "`notes`, `deadline`, `position`, `createdAt`, `updatedAt`) VALUES (:id, :sectionId, :projectId, "
    ":title, :description, :labels, :notes, :deadline, :position, :createdAt, :updatedAt)";
constexpr char kCount[] = "SELECT COUNT(*) FROM Task";
constexpr char kDeleteAll[] = "DELETE FROM Task";
// Has no ORDER BY and no DISTINCT: three tasks in one section give three equal rows, which is what
// makes counting them work.
constexpr char kSelectPlacements[] = "SELECT projectId, sectionId FROM Task";
} // namespace

Result<qint64> TaskDao::countAll(LocalSqliteConnection& connection)
{
    return RecordStatements::count(connection, kCount);
}

const char* TaskDao::selectAllSql()
{
    return kSelectAll;
}

Result<void> TaskDao::insertAll(LocalSqliteConnection& connection, const QList<Task>& tasks)
{
    return RecordStatements::writeAll(connection, kInsert, tasks);
}

Result<void> TaskDao::deleteAll(LocalSqliteConnection& connection)
{
    return RecordStatements::run(connection, kDeleteAll);
}

Result<QList<Task>> TaskDao::selectAll(LocalSqliteConnection& connection)
{
    return RecordStatements::selectAll<Task>(connection, kSelectAll, QStringLiteral("Task"));
}

Result<QList<TaskPlacement>> TaskDao::selectPlacements(LocalSqliteConnection& connection)
{
    // The table name is still Task, because TaskPlacement is just a narrower record over the same
    // rows; its fromRow can read only the two columns selected here.
    return RecordStatements::selectAll<TaskPlacement>(connection, kSelectPlacements, QStringLiteral("Task"));
}

void TaskDao::getAllTasks(QObject* context, DatabaseConnection::Completion<QList<Task>> done) const
{
    m_connection.run<QList<Task>>(context, &TaskDao::selectAll, std::move(done));
}

void TaskDao::insertTask(const Task& task, QObject* context, DatabaseConnection::Completion<qint64> done) const
{
    // The task is copied into the lambda, since the insert runs later on another thread.
    m_connection.run<qint64>(
        context, [task](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, task); },
        std::move(done));
}

void TaskDao::deleteAllTasks(QObject* context, DatabaseConnection::Completion<void> done) const
{
    m_connection.run<void>(context, &TaskDao::deleteAll, std::move(done));
}
