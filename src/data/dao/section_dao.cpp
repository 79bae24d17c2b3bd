/*
 * Supplies the SQL for the Section table and runs it through RecordStatements. Work that is
 * already on the database thread calls the static methods with its connection; other callers use
 * the member methods, which send the same work through m_connection.run. Both read paths share one
 * query, so a change to its order reaches every reader.
 */
#include "data/dao/section_dao.h"

#include "data/dao/record_statements.h"

namespace {
// Positions are compared across the whole table, so sections of different projects come mixed:
// positions 0 and 1 in two projects read as 0, 0, 1, 1, with ties in no fixed order.
constexpr char kSelectAll[] = "SELECT * FROM Section ORDER BY position ASC";
constexpr char kInsert[] =
    "INSERT OR ABORT INTO `Section` (`id`, `projectId`, `name`, `color`, `icon`, `position`) "
    "VALUES (:id, :projectId, :name, :color, :icon, :position)";
constexpr char kCount[] = "SELECT COUNT(*) FROM Section";
constexpr char kDeleteAll[] = "DELETE FROM Section";
} // namespace

Result<qint64> SectionDao::countAll(LocalSqliteConnection& connection)
{
    return RecordStatements::count(connection, kCount);
}

const char* SectionDao::selectAllSql()
{
    return kSelectAll;
}

// Stops at the first section that fails and keeps those before it, so a caller that needs all or
// nothing must wrap the call in a transaction.
Result<void> SectionDao::insertAll(LocalSqliteConnection& connection, const QList<Section>& sections)
{
    return RecordStatements::writeAll(connection, kInsert, sections);
}

Result<void> SectionDao::deleteAll(LocalSqliteConnection& connection)
{
    return RecordStatements::run(connection, kDeleteAll);
}

Result<QList<Section>> SectionDao::selectAll(LocalSqliteConnection& connection)
{
    return RecordStatements::selectAll<Section>(connection, kSelectAll, QStringLiteral("Section"));
}

void SectionDao::getAllSections(QObject* context, DatabaseConnection::Completion<QList<Section>> done) const
{
    m_connection.run<QList<Section>>(context, &SectionDao::selectAll, std::move(done));
}

void SectionDao::insertSection(const Section& section, QObject* context, DatabaseConnection::Completion<qint64> done) const
{
    // The section is captured by value so that it outlives this call, which can return before the
    // insert runs.
    m_connection.run<qint64>(
        context, [section](LocalSqliteConnection& connection) { return RecordStatements::write(connection, kInsert, section); },
        std::move(done));
}

void SectionDao::deleteAllSections(QObject* context, DatabaseConnection::Completion<void> done) const
{
    m_connection.run<void>(context, &SectionDao::deleteAll, std::move(done));
}
