/*
 * Gives the Subtask table its SQL and runs it through RecordStatements. Static methods take a
 * connection and do the work at once; member methods hand the equivalent work to m_connection.run,
 * with a context object and a completion for the result.
 */
#include "data/dao/subtask_dao.h"

#include "data/dao/record_statements.h"

namespace {
// The order ignores taskId, so subtasks of different tasks are interleaved: a reader that wants
// one task's list must group the rows itself, and each group then keeps its ascending positions.
constexpr char kSelectAll[] = "SELECT * FROM Subtask ORDER BY position ASC";
// OR ABORT undoes only the failing statement; rows written earlier in the same transaction remain
// until it is rolled back.
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `Subtask` (`id`, `taskId`, `title`, `isCompleted`, `position`) VALUES (:id, "
    ":taskId, :title, :isCompleted, :position)";
constexpr char kCount[] = "SELECT COUNT(*) FROM Subtask";
constexpr char kDeleteAll[] = "DELETE FROM Subtask";
} // namespace

Result<qint64> SubtaskDao::countAll(LocalSqliteConnection& connection)
{
    return RecordStatements::count(connection, kCount);
}

const char* SubtaskDao::selectAllSql()
{
    return kSelectAll;
}

// An empty list still prepares the statement, then succeeds without writing anything.
Result<void> SubtaskDao::insertAll(LocalSqliteConnection& connection, const QList<Subtask>& subtasks)
{
    return RecordStatements::writeAll(connection, kInsert, subtasks);
}

Result<void> SubtaskDao::deleteAll(LocalSqliteConnection& connection)
{
    return RecordStatements::run(connection, kDeleteAll);
}

Result<QList<Subtask>> SubtaskDao::selectAll(LocalSqliteConnection& connection)
{
    return RecordStatements::selectAll<Subtask>(connection, kSelectAll, QStringLiteral("Subtask"));
}

void SubtaskDao::getAllSubtasks(QObject* context, DatabaseConnection::Completion<QList<Subtask>> done) const
{
    m_connection.run<QList<Subtask>>(context, &SubtaskDao::selectAll, std::move(done));
}

void SubtaskDao::insertSubtask(const Subtask& subtask, QObject* context, DatabaseConnection::Completion<qint64> done) const
{
    // Copying the subtask into the lambda lets the caller change or destroy its own object as soon
    // as this method returns.
    m_connection.run<qint64>(
        context, [subtask](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, subtask); },
        std::move(done));
}

void SubtaskDao::deleteAllSubtasks(QObject* context, DatabaseConnection::Completion<void> done) const
{
    m_connection.run<void>(context, &SubtaskDao::deleteAll, std::move(done));
}
