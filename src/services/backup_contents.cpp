#include "services/backup_contents.h"

#include "data/dao/project_dao.h"
#include "data/dao/section_dao.h"
#include "data/dao/settings_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/dao/task_history_dao.h"
#include "data/database/sqlite_connection.h"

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

} // namespace

Result<BackupContents> BackupContents::readFrom(SqliteConnection& connection)
{
    BackupContents contents;
    const Result<void> read =
        connection.runInTransaction(SqliteConnection::TransactionMode::Deferred, [&]() -> Result<void> {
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

Result<void> BackupContents::replaceStore(SqliteConnection& connection) const
{
    return connection.runInTransaction(SqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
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
                       [&] { return ProjectDao::insertAll(connection, projects); },
                       [&] { return SectionDao::insertAll(connection, sections); },
                       [&] { return TaskDao::insertAll(connection, tasks); },
                       [&] { return SubtaskDao::insertAll(connection, subtasks); },
                       [&] { return TaskHistoryDao::insertAll(connection, taskHistory); });
    });
}
