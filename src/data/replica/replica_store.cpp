/*
 * Keeps server replies in SQLite and gives them back as snapshots, each with the time it was
 * saved. A save runs in one immediate transaction: it writes its rows, removes what a complete
 * reply no longer lists, and ends by stamping a key in the snapshots table. A load runs in one
 * deferred transaction and looks for the stamp first; when there is none it succeeds with an empty
 * optional, which callers must tell from an error. Items of every level share one table, so what
 * one reply writes also shows in the loads of the others.
 */
#include "data/replica/replica_store.h"

#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_statements.h"
#include "data/database/row_reader.h"

#include <algorithm>
#include <functional>

namespace {

using namespace ReplicaStatements;

// `placed`: the row takes its parent and position from this reply (a listed child, a listed
// project). Otherwise an item already kept stays where its parent's reply put it.
const char kUpsertItem[] =
    "INSERT INTO items (level, id, parent_level, parent_id, position, batch, name, description, color, status,"
    " progress, type, created_at, estimated_end_date, due_date, child_count, task_count, done_task_count,"
    " done_sub_action_count, done_action_count)"
    " VALUES (:level, :id, :parent_level, :parent_id, :position, :batch, :name, :description, :color, :status,"
    " :progress, :type, :created_at, :estimated_end_date, :due_date, :child_count, :task_count, :done_task_count,"
    " :done_sub_action_count, :done_action_count)"
    " ON CONFLICT (level, id) DO UPDATE SET"
    " parent_level = CASE WHEN :placed THEN excluded.parent_level ELSE parent_level END,"
    " parent_id = CASE WHEN :placed THEN excluded.parent_id ELSE parent_id END,"
    " position = CASE WHEN :placed THEN excluded.position ELSE position END,"
    " batch = excluded.batch, name = excluded.name, description = excluded.description, color = excluded.color,"
    " status = excluded.status, progress = excluded.progress, type = excluded.type,"
    " created_at = excluded.created_at, estimated_end_date = excluded.estimated_end_date,"
    " due_date = excluded.due_date, child_count = excluded.child_count, task_count = excluded.task_count,"
    " done_task_count = excluded.done_task_count, done_sub_action_count = excluded.done_sub_action_count,"
    " done_action_count = excluded.done_action_count";

// The column list shared by the item queries. readItem asks for these names, so a column added to
// one has to be added to the other, and to the upsert above.
const char kItemColumns[] = "level, id, name, description, color, status, progress, type, created_at,"
                            " estimated_end_date, due_date, child_count, task_count, done_task_count,"
                            " done_sub_action_count, done_action_count";


// Where a reply puts an item. The default value means the reply does not say: a kept item then
// stays where it is, and a new one is inserted with no parent at position 0. A project is placed
// but has no parent, which is why `placed` is a flag of its own and not deduced from the parent.
struct Placement {
    bool placed = false;
    std::optional<qint64> parentLevel;
    std::optional<qint64> parentId;
    qint64 position = 0;
};

// A number no row carries yet: the rows of one save are told from those of earlier ones.
Result<qint64> nextBatch(LocalSqliteConnection& connection)
{
    // With a highest batch of 7 the next is 8; an empty table gives 0 + 1 = 1. The number is only
    // reserved by writing rows with it, so this has to run inside the same immediate transaction
    // as those writes, or another connection could pick the same one.
    const Result<qint64> last = connection.queryInteger("SELECT COALESCE(MAX(batch), 0) FROM items");
    if (!last)
        return failed(last.error());
    return last.value() + 1;
}

// Writes the items of one save through a single prepared upsert, all with the same batch number.
// It must not outlive the transaction it was made in, because a later save needs a newer number to
// recognise stale rows.
class ItemWriter {
public:
    // A writer whose rows carry a batch number of their own, so a save can drop what it did not write.
    static Result<ItemWriter> forNextBatch(LocalSqliteConnection& connection)
    {
        const Result<qint64> batch = nextBatch(connection);
        if (!batch)
            return failed(batch.error());
        Result<LocalSqliteStatement> statement = connection.prepare(kUpsertItem);
        if (!statement)
            return failed(statement.error());
        return ItemWriter(std::move(statement).value(), batch.value());
    }

    // The number to compare with when deleting: after the writes, a row in the reply's scope with
    // another batch was not in the reply.
    qint64 batch() const { return m_batch; }

    Result<void> write(const ReplicaItem& item, const Placement& placement)
    {
        LocalSqliteStatement& s = m_statement;
        // The statement has already run for the previous item, and SQLite accepts new values only
        // after a reset. Every parameter is then bound again, absent ones included, so nothing of
        // the previous item carries over.
        s.reset();
        s.bindInteger("level", qint64(item.level));
        s.bindInteger("id", item.id);
        s.bindInteger("parent_level", placement.parentLevel);
        s.bindInteger("parent_id", placement.parentId);
        s.bindInteger("position", placement.position);
        s.bindInteger("batch", m_batch);
        s.bindText("name", item.name);
        s.bindText("description", item.description);
        s.bindText("color", item.color);
        s.bindText("status", item.status);
        s.bindInteger("progress", qint64(item.progress));
        s.bindText("type", item.type);
        s.bindText("created_at", item.createdAt);
        s.bindText("estimated_end_date", item.estimatedEndDate);
        s.bindText("due_date", item.dueDate);
        s.bindInteger("child_count", qint64(item.childCount));
        s.bindInteger("task_count", item.taskCount);
        s.bindInteger("done_task_count", item.doneTaskCount);
        s.bindInteger("done_sub_action_count", item.doneSubActionCount);
        s.bindInteger("done_action_count", item.doneActionCount);
        // Not a column: only the conflict branch of the upsert reads it. A fresh insert uses the
        // parent and position bound above whatever its value.
        s.bindBoolean("placed", placement.placed);
        if (Result<void> done = s.run(); !done)
            return failed(done.error());
        return {};
    }

private:
    // Private, so that a writer can only be had from forNextBatch, with a batch number that was
    // just computed.
    ItemWriter(LocalSqliteStatement statement, qint64 batch) : m_statement(std::move(statement)), m_batch(batch) {}

    LocalSqliteStatement m_statement;
    qint64 m_batch;
};

// Stamps a snapshot as saved, moving the time forward or back to the one given if the key exists.
// The saves call it last, inside their transaction, so a stamp is never committed without the rows
// it vouches for.
Result<void> markSaved(LocalSqliteConnection& connection, const QString& key, qint64 savedAtMs)
{
    return runOne(connection,
                  "INSERT INTO snapshots (key, saved_at) VALUES (:key, :saved_at)"
                  " ON CONFLICT (key) DO UPDATE SET saved_at = excluded.saved_at",
                  [&](LocalSqliteStatement& s) {
                      s.bindText("key", key);
                      s.bindInteger("saved_at", savedAtMs);
                  });
}

// Has three outcomes: an error when the query fails, an empty optional when the key was never
// stamped, and the time otherwise. Callers therefore test the result first and the optional inside
// it second.
Result<std::optional<qint64>> savedAt(LocalSqliteConnection& connection, const QString& key)
{
    Result<LocalSqliteStatement> statement = connection.prepare("SELECT saved_at FROM snapshots WHERE key = :key");
    if (!statement)
        return failed(statement.error());
    statement.value().bindText("key", key);
    const Result<bool> row = statement.value().step();
    if (!row)
        return failed(row.error());
    if (!row.value())
        return std::optional<qint64>();
    return std::optional<qint64>(statement.value().columnInteger(0));
}

// The level is part of the key because an id is unique only within its level: level 1, id 42 gives
// "item:1:42", which is a different page from "item:2:42".
QString itemKey(int level, qint64 id)
{
    return QStringLiteral("item:%1:%2").arg(level).arg(id);
}

// The whole list and the leading projects have separate stamps, so that a save of a few projects
// does not make loadProjectList present them as the complete list.
const QString kProjectsKey = QStringLiteral("projects");
const QString kLeadingProjectsKey = QStringLiteral("leading_projects");
const QString kFiguresKey = QStringLiteral("figures");

// Reads the current row without checking it: problems gather in the reader, and the caller has to
// look at row.error() before using the item.
ReplicaItem readItem(RowReader& row)
{
    ReplicaItem item;
    item.level = int(row.integer("level"));
    item.id = row.integer("id");
    item.name = row.optionalText("name");
    item.description = row.optionalText("description");
    item.color = row.optionalText("color");
    item.status = row.text("status");
    item.progress = int(row.integer("progress"));
    item.type = row.optionalText("type");
    item.createdAt = row.text("created_at");
    item.estimatedEndDate = row.optionalText("estimated_end_date");
    item.dueDate = row.optionalText("due_date");
    item.childCount = int(row.integer("child_count"));
    item.taskCount = row.integer("task_count");
    item.doneTaskCount = row.integer("done_task_count");
    item.doneSubActionCount = row.integer("done_sub_action_count");
    item.doneActionCount = row.integer("done_action_count");
    return item;
}

// Runs a query over kItemColumns and collects its rows in the query's order. No row at all is a
// success with an empty list, while a failure at any row drops the items read before it. `bind`
// may do nothing when the query has no parameters.
Result<QList<ReplicaItem>> selectItems(LocalSqliteConnection& connection, const QByteArray& sql,
                                       const std::function<void(LocalSqliteStatement&)>& bind)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql.constData());
    if (!statement)
        return failed(statement.error());
    bind(statement.value());
    RowReader row(statement.value(), QStringLiteral("items"));
    QList<ReplicaItem> items;
    for (;;) {
        const Result<bool> stepped = statement.value().step();
        if (!stepped)
            return failed(stepped.error());
        if (!stepped.value())
            return items;
        row.beginRow();
        ReplicaItem item = readItem(row);
        // Checked before the append, so that an item with a value that could not be read never
        // reaches the list.
        if (row.error())
            return failed(row.error()->message);
        items.append(std::move(item));
    }
}

// Runs several queries as one read, so that the stamp and the rows it belongs to come from the
// same state of the database even if another connection saves in between. The transaction's
// callback can only return Result<void>, so the value travels out through `result`.
template <typename T>
Result<T> inReadTransaction(LocalSqliteConnection& connection, const std::function<Result<T>()>& read)
{
    std::optional<Result<T>> result;
    const Result<void> done = connection.runInTransaction(LocalSqliteConnection::TransactionMode::Deferred,
                                                          [&]() -> Result<void> {
                                                              result.emplace(read());
                                                              // The read's failure is handed to the transaction as
                                                              // its own, so that it does not end as a success; the
                                                              // same error then comes back in `done`.
                                                              if (!*result)
                                                                  return Error{result->error()};
                                                              return {};
                                                          });
    if (!done)
        return Error{done.error()};
    // Reached only when the callback ran and succeeded, so `result` holds a value here.
    return std::move(*result);
}

// Shared by the two project saves. `wholeList` decides both whether unlisted projects are deleted
// and which key is stamped.
Result<void> saveProjects(LocalSqliteConnection& connection, const QList<ReplicaItem>& projects, bool wholeList,
                          qint64 savedAtMs)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        Result<ItemWriter> writer = ItemWriter::forNextBatch(connection);
        if (!writer)
            return Error{writer.error()};
        // The index in the reply becomes the position, so the loads can give the projects back in
        // the server's order by sorting on it.
        for (qsizetype i = 0; i < projects.size(); ++i) {
            if (Result<void> done = writer.value().write(projects[i], {true, std::nullopt, std::nullopt, i}); !done)
                return done;
        }
        // Say projects 1, 2 and 3 carry batch 4 and the reply lists 1 and 3: those two now carry
        // batch 5, so project 2 is deleted, and the cascade takes everything below it. An empty
        // whole list deletes every project. A leading list says nothing of the projects it leaves
        // out, so nothing is deleted for it.
        if (wholeList) {
            const Result<void> removed =
                runOne(connection, "DELETE FROM items WHERE level = 0 AND batch <> :batch",
                       [&](LocalSqliteStatement& s) { s.bindInteger("batch", writer.value().batch()); });
            if (!removed)
                return removed;
        }
        return markSaved(connection, wholeList ? kProjectsKey : kLeadingProjectsKey, savedAtMs);
    });
}

} // namespace

Result<void> ReplicaStore::saveProjectList(LocalSqliteConnection& connection, const QList<ReplicaItem>& projects,
                                           qint64 savedAtMs)
{
    return saveProjects(connection, projects, true, savedAtMs);
}

Result<void> ReplicaStore::saveLeadingProjects(LocalSqliteConnection& connection, const QList<ReplicaItem>& projects,
                                               qint64 savedAtMs)
{
    return saveProjects(connection, projects, false, savedAtMs);
}

// Replaces what is kept of one item and its direct children. The order matters: the item first,
// then the children that refer to it, then the deletion, which relies on the batch numbers just
// written.
Result<void> ReplicaStore::saveItemPage(LocalSqliteConnection& connection, const ReplicaItemPage& page,
                                        qint64 savedAtMs)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        Result<ItemWriter> writer = ItemWriter::forNextBatch(connection);
        if (!writer)
            return Error{writer.error()};
        // The empty placement leaves a kept item under its parent, since the page does not say
        // where it sits. The row must exist before the children are written, because their foreign
        // key points to it.
        if (Result<void> done = writer.value().write(page.item, {}); !done)
            return done;
        for (qsizetype i = 0; i < page.children.size(); ++i) {
            // A child kept under another parent is moved here by the upsert, along with its own
            // subtree, as its (level, id) does not change.
            const Placement placement{true, qint64(page.item.level), page.item.id, i};
            if (Result<void> done = writer.value().write(page.children[i], placement); !done)
                return done;
        }
        // Limited to this item's children, so rows under other parents are untouched although
        // their batches are older too. A page without children removes all those kept before, each
        // with its subtree.
        const Result<void> removed =
            runOne(connection,
                   "DELETE FROM items WHERE parent_level = :level AND parent_id = :id AND batch <> :batch",
                   [&](LocalSqliteStatement& s) {
                       s.bindInteger("level", qint64(page.item.level));
                       s.bindInteger("id", page.item.id);
                       s.bindInteger("batch", writer.value().batch());
                   });
        if (!removed)
            return removed;
        // Stamps this page only. The children are now known as rows, but loadItemPage still finds
        // nothing for a child whose own page was never saved.
        return markSaved(connection, itemKey(page.item.level, page.item.id), savedAtMs);
    });
}

Result<void> ReplicaStore::saveFigures(LocalSqliteConnection& connection, const ReplicaFigures& figures,
                                       qint64 savedAtMs)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        // The key is fixed at 1, so each save replaces the single row instead of adding another.
        const Result<void> saved = runOne(
            connection,
            "INSERT OR REPLACE INTO figures (singleton, total_projects, completed_projects, total_tasks,"
            " completed_tasks, pending_tasks, overdue_tasks) VALUES (1, :total_projects, :completed_projects,"
            " :total_tasks, :completed_tasks, :pending_tasks, :overdue_tasks)",
            [&](LocalSqliteStatement& s) {
                s.bindInteger("total_projects", figures.totalProjects);
                s.bindInteger("completed_projects", figures.completedProjects);
                s.bindInteger("total_tasks", figures.totalTasks);
                s.bindInteger("completed_tasks", figures.completedTasks);
                s.bindInteger("pending_tasks", figures.pendingTasks);
                s.bindInteger("overdue_tasks", figures.overdueTasks);
            });
        if (!saved)
            return saved;
        return markSaved(connection, kFiguresKey, savedAtMs);
    });
}

Result<void> ReplicaStore::saveDatedTasks(LocalSqliteConnection& connection, const QString& key,
                                          const QList<ReplicaDatedTask>& tasks, qint64 savedAtMs)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        // The old entries go first because the new ones start again at position 0 and would clash
        // with them on (list_key, position). The tasks themselves stay in items, even those the
        // new list no longer names.
        const Result<void> cleared = runOne(connection, "DELETE FROM dated_tasks WHERE list_key = :key",
                                            [&](LocalSqliteStatement& s) { s.bindText("key", key); });
        if (!cleared)
            return cleared;
        // A task first seen in a dated list is kept with what the list says of it; one kept
        // already takes the list's name, status and day and stays where its sub-action put it.
        Result<LocalSqliteStatement> task = connection.prepare(
            "INSERT INTO items (level, id, name, status, progress, created_at, due_date, child_count)"
            " VALUES (3, :id, :name, :status, 0, '', :due_date, 0)"
            " ON CONFLICT (level, id) DO UPDATE SET name = excluded.name, status = excluded.status,"
            " due_date = CASE WHEN substr(items.due_date, 1, 10) = excluded.due_date THEN items.due_date"
            " ELSE excluded.due_date END");
        if (!task)
            return failed(task.error());
        Result<LocalSqliteStatement> entry = connection.prepare(
            "INSERT INTO dated_tasks (list_key, position, task_level, task_id, due_day, project_name, project_color)"
            " VALUES (:key, :position, 3, :id, :due_day, :project_name, :project_color)");
        if (!entry)
            return failed(entry.error());
        // Both statements are prepared once and reset for each task. A task inserted here has no
        // parent, batch 0 and an empty creation text until a page that lists it fills them in.
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const ReplicaDatedTask& dated = tasks[i];
            LocalSqliteStatement& t = task.value();
            t.reset();
            t.bindInteger("id", dated.id);
            t.bindText("name", dated.name);
            t.bindText("status", dated.status);
            // Only a day, whereas a kept due date may go on after its first ten characters. When
            // those ten equal this day the kept value stays whole; otherwise the day replaces it.
            // If either side is null the comparison is not true, so the list's value is taken,
            // null included.
            t.bindText("due_date", dated.dueDay);
            if (Result<void> done = t.run(); !done)
                return failed(done.error());
            // The entry refers to the task by foreign key, so it can only be inserted once the
            // task's row is there.
            LocalSqliteStatement& e = entry.value();
            e.reset();
            e.bindText("key", key);
            e.bindInteger("position", qint64(i));
            e.bindInteger("id", dated.id);
            e.bindText("due_day", dated.dueDay);
            e.bindText("project_name", dated.projectName);
            e.bindText("project_color", dated.projectColor);
            if (Result<void> done = e.run(); !done)
                return failed(done.error());
        }
        // The caller's key lands in the same table as "projects", "figures" and the "item:" keys,
        // so it has to differ from them.
        return markSaved(connection, key, savedAtMs);
    });
}

Result<std::optional<ReplicaSnapshot<QList<ReplicaItem>>>> ReplicaStore::loadProjectList(LocalSqliteConnection& connection)
{
    using Loaded = std::optional<ReplicaSnapshot<QList<ReplicaItem>>>;
    return inReadTransaction<Loaded>(connection, [&]() -> Result<Loaded> {
        const Result<std::optional<qint64>> saved = savedAt(connection, kProjectsKey);
        if (!saved)
            return Error{saved.error()};
        // No stamp means the list was never saved. A list saved with no projects is stamped, and
        // comes back below as a snapshot holding an empty list.
        if (!saved.value())
            return Loaded();
        Result<QList<ReplicaItem>> projects = selectItems(
            connection, QByteArray("SELECT ") + kItemColumns + " FROM items WHERE level = 0 ORDER BY position",
            [](LocalSqliteStatement&) {});
        if (!projects)
            return Error{projects.error()};
        return Loaded(ReplicaSnapshot<QList<ReplicaItem>>{std::move(projects).value(), *saved.value()});
    });
}

Result<std::optional<ReplicaSnapshot<QList<ReplicaItem>>>> ReplicaStore::loadLeadingProjects(
    LocalSqliteConnection& connection, int count)
{
    using Loaded = std::optional<ReplicaSnapshot<QList<ReplicaItem>>>;
    return inReadTransaction<Loaded>(connection, [&]() -> Result<Loaded> {
        const Result<std::optional<qint64>> whole = savedAt(connection, kProjectsKey);
        if (!whole)
            return Error{whole.error()};
        const Result<std::optional<qint64>> leading = savedAt(connection, kLeadingProjectsKey);
        if (!leading)
            return Error{leading.error()};
        // Either stamp will do, because both saves write level 0 rows with their positions and the
        // first rows can be read the same way.
        if (!whole.value() && !leading.value())
            return Loaded();
        // Returns fewer projects when fewer are kept. SQLite takes a negative LIMIT as no limit,
        // so a negative count would return them all.
        Result<QList<ReplicaItem>> projects = selectItems(
            connection,
            QByteArray("SELECT ") + kItemColumns + " FROM items WHERE level = 0 ORDER BY position LIMIT :count",
            [count](LocalSqliteStatement& s) { s.bindInteger("count", qint64(count)); });
        if (!projects)
            return Error{projects.error()};
        // The time is that of the later save, with a missing stamp counting as 0: whole at 5000
        // and leading at 8000 gives 8000, and whole at 5000 alone gives 5000.
        return Loaded(ReplicaSnapshot<QList<ReplicaItem>>{std::move(projects).value(),
                                                          std::max(whole.value().value_or(0), leading.value().value_or(0))});
    });
}

Result<std::optional<ReplicaSnapshot<ReplicaItemPage>>> ReplicaStore::loadItemPage(LocalSqliteConnection& connection,
                                                                                 int level, qint64 id)
{
    using Loaded = std::optional<ReplicaSnapshot<ReplicaItemPage>>;
    return inReadTransaction<Loaded>(connection, [&]() -> Result<Loaded> {
        const Result<std::optional<qint64>> saved = savedAt(connection, itemKey(level, id));
        if (!saved)
            return Error{saved.error()};
        if (!saved.value())
            return Loaded();
        // Serves both queries below, which use the same parameter names for different columns:
        // first the item's own level and id, then the parent's in its children.
        auto bindItem = [&](LocalSqliteStatement& s) {
            s.bindInteger("level", qint64(level));
            s.bindInteger("id", id);
        };
        // The stamp alone does not prove the item is still there: snapshots has no foreign key to
        // items, so a stamp survives the deletion of its item.
        Result<QList<ReplicaItem>> item = selectItems(
            connection, QByteArray("SELECT ") + kItemColumns + " FROM items WHERE level = :level AND id = :id",
            bindItem);
        if (!item)
            return Error{item.error()};
        // The item went with its parent since its page was saved.
        if (item.value().isEmpty())
            return Loaded();
        Result<QList<ReplicaItem>> children =
            selectItems(connection,
                        QByteArray("SELECT ") + kItemColumns
                            + " FROM items WHERE parent_level = :level AND parent_id = :id ORDER BY position",
                        bindItem);
        if (!children)
            return Error{children.error()};
        // An item without children still makes a page, with an empty list.
        return Loaded(ReplicaSnapshot<ReplicaItemPage>{{item.value().first(), std::move(children).value()},
                                                      *saved.value()});
    });
}

Result<std::optional<ReplicaSnapshot<ReplicaFigures>>> ReplicaStore::loadFigures(LocalSqliteConnection& connection)
{
    using Loaded = std::optional<ReplicaSnapshot<ReplicaFigures>>;
    return inReadTransaction<Loaded>(connection, [&]() -> Result<Loaded> {
        const Result<std::optional<qint64>> saved = savedAt(connection, kFiguresKey);
        if (!saved)
            return Error{saved.error()};
        if (!saved.value())
            return Loaded();
        Result<LocalSqliteStatement> statement =
            connection.prepare("SELECT total_projects, completed_projects, total_tasks, completed_tasks,"
                               " pending_tasks, overdue_tasks FROM figures WHERE singleton = 1");
        if (!statement)
            return failed(statement.error());
        const Result<bool> row = statement.value().step();
        if (!row)
            return failed(row.error());
        // A stamp without its row is treated like figures that were never saved, not as an error.
        if (!row.value())
            return Loaded();
        const LocalSqliteStatement& s = statement.value();
        // Columns are read by number and fill the struct in the order of its members, so the
        // SELECT list and the struct have to change together.
        const ReplicaFigures figures{s.columnInteger(0), s.columnInteger(1), s.columnInteger(2),
                                     s.columnInteger(3), s.columnInteger(4), s.columnInteger(5)};
        return Loaded(ReplicaSnapshot<ReplicaFigures>{figures, *saved.value()});
    });
}

// Starts from every task, not from the list's entries. The left joins climb from task to
// sub-action, action and project; a missing link leaves p.id null, and the task is then kept only
// if the list under `key` names it, with the project name and colour stored there. The outer query
// filters on the day computed inside, so a task with no due date fails BETWEEN and is left out.
Result<std::optional<ReplicaSnapshot<QList<ReplicaDatedTask>>>> ReplicaStore::loadDatedTasks(
    LocalSqliteConnection& connection, const QString& key, const DatedRange& range)
{
    using Loaded = std::optional<ReplicaSnapshot<QList<ReplicaDatedTask>>>;
    return inReadTransaction<Loaded>(connection, [&]() -> Result<Loaded> {
        const Result<std::optional<qint64>> saved = savedAt(connection, key);
        if (!saved)
            return Error{saved.error()};
        // The stamp is required even though tasks could be found through their projects: without
        // it, the list would pass for a reply that was never received.
        if (!saved.value())
            return Loaded();
        // The list as the server would give it now: the tasks it held and those the replica
        // knows under a project (created or moved offline), by their day now (the newest
        // reply's, or the offline edit's: a list's reply sets its tasks' days), those due in
        // the range (open ones only, for the upcoming tasks), by day then id, as the server
        // orders them; a temporary id comes after the server's, in the order of creation.
        // A task's project is the one above it, when known, else the one the list named.
        Result<LocalSqliteStatement> statement = connection.prepare(
            "SELECT id, name, status, due_day, project_name, project_color FROM ("
            " SELECT t.id AS id, t.name AS name, t.status AS status,"
            " substr(t.due_date, 1, 10) AS due_day,"
            " CASE WHEN p.id IS NULL THEN d.project_name ELSE p.name END AS project_name,"
            " CASE WHEN p.id IS NULL THEN d.project_color ELSE p.color END AS project_color"
            " FROM items t"
            " LEFT JOIN dated_tasks d ON d.list_key = :key AND d.task_level = 3 AND d.task_id = t.id"
            " LEFT JOIN items s ON s.level = 2 AND t.parent_level = 2 AND s.id = t.parent_id"
            " LEFT JOIN items a ON a.level = 1 AND s.parent_level = 1 AND a.id = s.parent_id"
            " LEFT JOIN items p ON p.level = 0 AND a.parent_level = 0 AND p.id = a.parent_id"
            " WHERE t.level = 3 AND (d.task_id IS NOT NULL OR p.id IS NOT NULL)"
            " AND (:open_only = 0 OR t.status <> 'completed'))"
            " WHERE due_day BETWEEN :first AND :last ORDER BY due_day, id < 0, abs(id)");
        if (!statement)
            return failed(statement.error());
        statement.value().bindText("key", key);
        // Both ends are included. Days are compared as text, which follows the calendar because
        // ISO days put the year first and pad each part to a fixed width.
        statement.value().bindText("first", range.firstDay.toString(Qt::ISODate));
        statement.value().bindText("last", range.lastDay.toString(Qt::ISODate));
        // With 0 the first half of the OR is true and every status passes; with 1 the completed
        // tasks drop out.
        statement.value().bindInteger("open_only", qint64(range.openOnly ? 1 : 0));
        RowReader row(statement.value(), QStringLiteral("dated_tasks"));
        QList<ReplicaDatedTask> tasks;
        // Rows arrive by day, then with `id < 0` as 0 for server ids and 1 for temporary ones,
        // then by size: on one day, ids -2, 12, -1 and 7 come out as 7, 12, -1, -2.
        for (;;) {
            const Result<bool> stepped = statement.value().step();
            if (!stepped)
                return failed(stepped.error());
            if (!stepped.value())
                break;
            row.beginRow();
            ReplicaDatedTask task;
            task.id = row.integer("id");
            task.name = row.optionalText("name");
            task.status = row.text("status");
            task.dueDay = row.optionalText("due_day");
            task.projectName = row.optionalText("project_name");
            task.projectColor = row.optionalText("project_color");
            if (row.error())
                return failed(row.error()->message);
            tasks.append(std::move(task));
        }
        // The time is when the list was saved, although the tasks may reflect later replies or
        // offline edits.
        return Loaded(ReplicaSnapshot<QList<ReplicaDatedTask>>{std::move(tasks), *saved.value()});
    });
}
