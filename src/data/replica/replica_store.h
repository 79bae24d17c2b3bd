#pragma once

#include "core/result.h"
#include "data/replica/replica_records.h"

#include <QList>
#include <QString>

#include <optional>

class LocalSqliteConnection;

// The statements of an account's replica, run on its database thread. Every save is one
// transaction and records when its reply arrived; every load reads one state of the file
// and gives nothing when the replica never received that reply.
namespace ReplicaStore {

// The project list: projects it no longer holds go, with everything below them.
Result<void> saveProjectList(LocalSqliteConnection& connection, const QList<ReplicaItem>& projects, qint64 savedAtMs);
// The first projects of the list (the home page's): kept, nothing removed.
Result<void> saveLeadingProjects(LocalSqliteConnection& connection, const QList<ReplicaItem>& projects,
                                 qint64 savedAtMs);
// An item's page: the item, and its children in place of those it had (their own children
// are kept when they are still listed).
Result<void> saveItemPage(LocalSqliteConnection& connection, const ReplicaItemPage& page, qint64 savedAtMs);
Result<void> saveFigures(LocalSqliteConnection& connection, const ReplicaFigures& figures, qint64 savedAtMs);
// A dated list (`key` names it: the upcoming tasks, one calendar range) in place of the
// previous one; each task's name and status go to the task itself.
Result<void> saveDatedTasks(LocalSqliteConnection& connection, const QString& key,
                            const QList<ReplicaDatedTask>& tasks, qint64 savedAtMs);

Result<std::optional<ReplicaSnapshot<QList<ReplicaItem>>>> loadProjectList(LocalSqliteConnection& connection);
Result<std::optional<ReplicaSnapshot<QList<ReplicaItem>>>> loadLeadingProjects(LocalSqliteConnection& connection,
                                                                               int count);
Result<std::optional<ReplicaSnapshot<ReplicaItemPage>>> loadItemPage(LocalSqliteConnection& connection, int level,
                                                                     qint64 id);
Result<std::optional<ReplicaSnapshot<ReplicaFigures>>> loadFigures(LocalSqliteConnection& connection);
// A dated list as the server would give it now: the tasks due from `firstDay` to `lastDay`,
// by their day as the replica holds it (edits made offline included), those the list held
// and those created offline alike; completed ones left out when `openOnly`. Nothing when
// the list itself was never received.
Result<std::optional<ReplicaSnapshot<QList<ReplicaDatedTask>>>> loadDatedTasks(LocalSqliteConnection& connection,
                                                                               const QString& key,
                                                                               const DatedRange& range);

} // namespace ReplicaStore
