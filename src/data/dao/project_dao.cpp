/*
 * Pairs each operation on the Project table with its SQL and leaves preparing, binding and
 * stepping to RecordStatements. The static methods work directly on an open connection, while the
 * member methods pass such work to m_connection.run along with the caller's completion.
 * getAllProjects and deleteAllProjects hand over the static methods themselves, so both routes
 * give the same rows, order and errors.
 */
#include "data/dao/project_dao.h"

#include "data/dao/record_statements.h"

namespace {
constexpr char kSelectAll[] = "SELECT * FROM Project ORDER BY createdAt DESC";
// Each name after a colon has to match one that the record's bindTo fills in; a column added here
// needs its counterpart there.
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `Project` (`id`, `name`, `description`, `color`, `createdAt`, `updatedAt`) "
    "VALUES (:id, :name, :description, :color, :createdAt, :updatedAt)";
constexpr char kCount[] = "SELECT COUNT(*) FROM Project";
constexpr char kDeleteAll[] = "DELETE FROM Project";
} // namespace

Result<qint64> ProjectDao::countAll(LocalSqliteConnection& connection)
{
    return RecordStatements::count(connection, kCount);
}

const char* ProjectDao::selectAllSql()
{
    return kSelectAll;
}

// Starts no transaction of its own: if the third of five projects fails, the first two stay
// written unless the caller rolls back.
Result<void> ProjectDao::insertAll(LocalSqliteConnection& connection, const QList<Project>& projects)
{
    return RecordStatements::writeAll(connection, kInsert, projects);
}

Result<void> ProjectDao::deleteAll(LocalSqliteConnection& connection)
{
    return RecordStatements::run(connection, kDeleteAll);
}

Result<QList<Project>> ProjectDao::selectAll(LocalSqliteConnection& connection)
{
    return RecordStatements::selectAll<Project>(connection, kSelectAll, QStringLiteral("Project"));
}

void ProjectDao::getAllProjects(QObject* context, DatabaseConnection::Completion<QList<Project>> done) const
{
    m_connection.run<QList<Project>>(context, &ProjectDao::selectAll, std::move(done));
}

void ProjectDao::insertProject(const Project& project, QObject* context, DatabaseConnection::Completion<qint64> done) const
{
    // The lambda keeps its own copy of the project, because it runs on the database thread, where
    // the caller's reference may no longer be valid.
    m_connection.run<qint64>(
        context, [project](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, project); },
        std::move(done));
}

void ProjectDao::deleteAllProjects(QObject* context, DatabaseConnection::Completion<void> done) const
{
    m_connection.run<void>(context, &ProjectDao::deleteAll, std::move(done));
}
