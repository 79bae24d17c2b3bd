#include "services/backup_contents.h"

#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/settings_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/dao/task_history_dao.h"
#include "data/database/local_sqlite_connection.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

template <typename T>
Result<void> take(Result<T> read, T& into)
{
    if (!read)
        return Error{read.error()};
    into = std::move(read).value();
    return {};
}

// Runs the steps in order and stops at the first failure.
template <typename... Steps>
Result<void> inOrder(Steps&&... steps)
{
    Result<void> outcome;
    ((outcome = outcome ? steps() : outcome), ...);
    return outcome;
}

// The records in ascending key order when every one has its key: SQLite then appends each
// row to its table instead of inserting it among the others, a third less work for a large
// import, and the tables end up the same. A record without a key takes the next free key
// when it is inserted, so then the order of the file is kept.
template <typename Record>
QList<Record> inInsertOrder(const QList<Record>& records)
{
    const auto byKey = [](const Record& a, const Record& b) { return *a.id < *b.id; };
    const bool allKeyed =
        std::all_of(records.cbegin(), records.cend(), [](const Record& r) { return r.id.has_value(); });
    if (!allKeyed || std::is_sorted(records.cbegin(), records.cend(), byKey))
        return records;
    std::vector<qsizetype> order(std::size_t(records.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return byKey(records[a], records[b]); });
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const qsizetype index : order)
        sorted.append(records[index]);
    return sorted;
}

} // namespace

Result<BackupContents> BackupContents::readFrom(LocalSqliteConnection& connection)
{
    BackupContents contents;
    const Result<void> read =
        connection.runInTransaction(LocalSqliteConnection::TransactionMode::Deferred, [&]() -> Result<void> {
            return inOrder([&] { return take(ProjectDao::selectAll(connection), contents.projects); },
                           [&] { return take(SectionDao::selectAll(connection), contents.sections); },
                           [&] { return take(TaskDao::selectAll(connection), contents.tasks); },
                           [&] { return take(SubtaskDao::selectAll(connection), contents.subtasks); },
                           [&] { return take(TaskHistoryDao::selectAll(connection), contents.taskHistory); },
                           [&] { return take(SettingsDao::select(connection), contents.appSettings); });
        });
    if (!read)
        return Error{read.error()};
    return contents;
}

Result<void> BackupContents::replaceStore(LocalSqliteConnection& connection) const
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        return inOrder([&] { return TaskHistoryDao::deleteAll(connection); },
                       [&] { return SubtaskDao::deleteAll(connection); },
                       [&] { return TaskDao::deleteAll(connection); },
                       [&] { return SectionDao::deleteAll(connection); },
                       [&] { return ProjectDao::deleteAll(connection); },
                       [&]() -> Result<void> {
                           if (!appSettings)
                               return {};
                           return SettingsDao::writeOver(connection, *appSettings);
                       },
                       [&] { return ProjectDao::insertAll(connection, inInsertOrder(projects)); },
                       [&] { return SectionDao::insertAll(connection, inInsertOrder(sections)); },
                       [&] { return TaskDao::insertAll(connection, inInsertOrder(tasks)); },
                       [&] { return SubtaskDao::insertAll(connection, inInsertOrder(subtasks)); },
                       [&] { return TaskHistoryDao::insertAll(connection, inInsertOrder(taskHistory)); });
    });
}
