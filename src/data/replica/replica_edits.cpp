/*
 * Applies one user change to the local replica and keeps the counters and dashboard figures
 * consistent with it. Except for updates, which only rewrite the item's own columns, apply loads
 * the item and its ancestors as a chain, changes the counters in memory, saves each node still in
 * the chain and then moves the figures by the difference seen at the project. Each item stores
 * totals for what lies beneath it, so a change at one level has to reach every level above. Levels
 * run from project 0 through action 1 and sub-action 2 to task 3.
 */
#include "data/replica/replica_edits.h"

#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_statements.h"
#include "data/replica/replica_rules.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <string>

namespace {

using namespace ReplicaStatements;

using Kind = ReplicaEdit::Kind;

// The SQL below spells the same word as a literal, so both must change together.
const QString kCompleted = QStringLiteral("completed");

// An item with where it hangs and its own completion.
struct Node {
    ReplicaItem item;
    // Set together with parentId or not at all; both are absent for an item without a parent.
    std::optional<qint64> parentLevel;
    std::optional<qint64> parentId;
    // Never true for a project, whose completion is judged from its counters by
    // ReplicaRules::projectCompleted.
    bool completed = false;
};

// What a change adds to the counters of every item above it.
struct Delta {
    // Negative values take away. adjust passes the task counts to every ancestor, but the other
    // two only to the levels that keep them.
    qint64 tasks = 0;
    qint64 doneTasks = 0;
    qint64 doneSubActions = 0;
    qint64 doneActions = 0;
};

// The dashboard's counts a change moves.
struct FiguresDelta {
    // These are differences, not totals. There is no field for pending tasks, because moveFigures
    // derives that change from the other two.
    qint64 projects = 0;
    qint64 completedProjects = 0;
    qint64 tasks = 0;
    qint64 completedTasks = 0;
    qint64 overdueTasks = 0;
};

std::optional<QString> optionalColumn(const LocalSqliteStatement& s, int column)
{
    if (s.columnType(column) == LocalSqliteStatement::ColumnType::Null)
        return std::nullopt;
    return s.columnText(column);
}

// An empty optional means the replica has no such row, which is not an error. Only the columns
// needed for counting are read, so name, position and progress are not filled from the row.
Result<std::optional<Node>> loadNode(LocalSqliteConnection& connection, qint64 level, qint64 id)
{
    Result<LocalSqliteStatement> statement = connection.prepare(
        "SELECT parent_level, parent_id, status, child_count, task_count, done_task_count, done_sub_action_count,"
        " done_action_count, due_date FROM items WHERE level = :level AND id = :id");
    if (!statement)
        return failed(statement.error());
    LocalSqliteStatement& s = statement.value();
    s.bindInteger("level", level);
    s.bindInteger("id", id);
    const Result<bool> row = s.step();
    if (!row)
        return failed(row.error());
    if (!row.value())
        return std::optional<Node>();
    Node node;
    node.item.level = int(level);
    node.item.id = id;
    // Both parent columns are read under the one test of parent_level, so a row with a parent
    // level is expected to have a parent id too.
    if (s.columnType(0) != LocalSqliteStatement::ColumnType::Null) {
        node.parentLevel = s.columnInteger(0);
        node.parentId = s.columnInteger(1);
    }
    node.item.status = s.columnText(2);
    node.completed = level > 0 && node.item.status == kCompleted;
    node.item.childCount = int(s.columnInteger(3));
    node.item.taskCount = s.columnInteger(4);
    node.item.doneTaskCount = s.columnInteger(5);
    node.item.doneSubActionCount = s.columnInteger(6);
    node.item.doneActionCount = s.columnInteger(7);
    node.item.dueDate = optionalColumn(s, 8);
    return std::optional<Node>(std::move(node));
}

// The item and the items above it that the replica holds, the item first.
Result<QList<Node>> loadChain(LocalSqliteConnection& connection, qint64 level, qint64 id)
{
    // Stops at the first ancestor the replica lacks, so the chain may end below the project. The
    // limit of 4 is the number of levels, and it also ends the loop if parent links ever formed a
    // circle.
    QList<Node> chain;
    std::optional<qint64> nextLevel = level;
    std::optional<qint64> nextId = id;
    while (nextLevel && nextId && chain.size() < 4) {
        Result<std::optional<Node>> node = loadNode(connection, *nextLevel, *nextId);
        if (!node)
            return Error{node.error()};
        if (!node.value())
            break;
        // The parent link is copied out before the node is moved into the list on the next lines.
        nextLevel = node.value()->parentLevel;
        nextId = node.value()->parentId;
        chain.append(std::move(*node.value()));
    }
    return chain;
}

// Status and progress are worked out again from the counters and the item's own completion before
// writing. loadNode reads no progress, so the value stored here is whatever recompute leaves in
// the item.
Result<void> saveNode(LocalSqliteConnection& connection, Node& node)
{
    ReplicaRules::recompute(node.item, node.completed);
    return runOne(connection,
                  "UPDATE items SET status = :status, progress = :progress, child_count = :child_count,"
                  " task_count = :task_count, done_task_count = :done_task_count,"
                  " done_sub_action_count = :done_sub_action_count, done_action_count = :done_action_count"
                  " WHERE level = :level AND id = :id",
                  [&](LocalSqliteStatement& s) {
                      s.bindText("status", node.item.status);
                      s.bindInteger("progress", qint64(node.item.progress));
                      s.bindInteger("child_count", qint64(node.item.childCount));
                      s.bindInteger("task_count", node.item.taskCount);
                      s.bindInteger("done_task_count", node.item.doneTaskCount);
                      s.bindInteger("done_sub_action_count", node.item.doneSubActionCount);
                      s.bindInteger("done_action_count", node.item.doneActionCount);
                      s.bindInteger("level", qint64(node.item.level));
                      s.bindInteger("id", node.item.id);
                  });
}

// Adds the change to each item from index `from` upwards. Callers pass the index after the changed
// item when its own counters must stay as they are. Actions and projects count finished
// sub-actions, and only projects count finished actions, hence the level tests.
void adjust(QList<Node>& chain, qsizetype from, const Delta& delta)
{
    for (qsizetype i = from; i < chain.size(); ++i) {
        ReplicaItem& item = chain[i].item;
        item.taskCount += delta.tasks;
        item.doneTaskCount += delta.doneTasks;
        if (item.level <= 1)
            item.doneSubActionCount += delta.doneSubActions;
        if (item.level == 0)
            item.doneActionCount += delta.doneActions;
        // A sub-action's children are its tasks.
        if (item.level == 2)
            item.childCount = int(item.taskCount);
    }
}

// The item's own completion, and the counters above it that count it.
void setCompletion(QList<Node>& chain, qsizetype index, bool completed)
{
    Node& node = chain[index];
    // Leaving when nothing changes keeps the ancestors from counting the same completion twice.
    // Projects are skipped as they have no completion of their own.
    if (node.item.level == 0 || node.completed == completed)
        return;
    node.completed = completed;
    const qint64 step = completed ? 1 : -1;
    Delta delta;
    if (node.item.level == 3)
        delta.doneTasks = step;
    else if (node.item.level == 2)
        delta.doneSubActions = step;
    else
        delta.doneActions = step;
    // Starts one above the item, as its completion is counted by its ancestors and not by itself.
    // Completing a task adds 1 to doneTaskCount in its sub-action, action and project.
    adjust(chain, index + 1, delta);
}

// Reopens every item from `from` up that has a completion of its own.
void reopenAbove(QList<Node>& chain, qsizetype from)
{
    // Each reopened item also takes 1 from the counters above it, and items already open are left
    // alone by setCompletion.
    for (qsizetype i = from; i < chain.size(); ++i)
        setCompletion(chain, i, false);
}

bool overdue(const std::optional<QString>& dueDate, const QDate& today)
{
    if (!dueDate || dueDate->isEmpty())
        return false;
    // Only the date part counts: "2024-05-31T18:00:00Z" is cut to "2024-05-31". A task due today
    // is not overdue, and a text that is no ISO date never is.
    const QDate due = QDate::fromString(dueDate->left(10), Qt::ISODate);
    return due.isValid() && due < today;
}

// A statement over the rows below an item at every depth, given as the (level, id) pairs of "beneath".
std::string overRowsBeneath(const char* statement)
{
    // The starting item is not in "beneath", only its descendants are. The caller's statement must
    // leave :level and :id to name that item. The string is returned by value, so a c_str() taken
    // from it lasts only until the end of the calling expression.
    return std::string("WITH RECURSIVE beneath(level, id) AS ("
                       " SELECT level, id FROM items WHERE parent_level = :level AND parent_id = :id"
                       " UNION ALL SELECT items.level, items.id FROM items"
                       " JOIN beneath ON items.parent_level = beneath.level AND items.parent_id = beneath.id) ")
        + statement;
}

// The overdue tasks the replica holds beneath an item that completing it will complete.
Result<qint64> overdueBeneath(LocalSqliteConnection& connection, const ReplicaItem& item, const QDate& today)
{
    // The date comparison in SQL is textual, which works because yyyy-MM-dd sorts in calendar
    // order: "2024-05-31" is less than "2024-06-01". It follows the same rule as overdue(),
    // cutting to ten characters and excluding today.
    return queryOne(connection,
                    overRowsBeneath("SELECT COUNT(*) FROM items WHERE level = 3 AND status <> 'completed'"
                                    " AND due_date IS NOT NULL AND due_date <> '' AND substr(due_date, 1, 10) < :today"
                                    " AND (level, id) IN (SELECT level, id FROM beneath)")
                        .c_str(),
                    [&](LocalSqliteStatement& s) {
                        s.bindInteger("level", qint64(item.level));
                        s.bindInteger("id", item.id);
                        s.bindText("today", today.toString(Qt::ISODate));
                    });
}

Result<void> completeBeneath(LocalSqliteConnection& connection, const ReplicaItem& item)
{
    // SQLite evaluates the right-hand sides with the values before the update, so the order of the
    // assignments does not matter. A sub-action without tasks becomes completed with progress 0,
    // while one with tasks gets 100.
    return runOne(connection,
                  overRowsBeneath("UPDATE items SET status = 'completed', done_task_count = task_count,"
                                  " done_sub_action_count = CASE WHEN level = 1 THEN child_count"
                                  " ELSE done_sub_action_count END,"
                                  " progress = CASE WHEN level = 3 OR task_count = 0 THEN 0 ELSE 100 END"
                                  " WHERE (level, id) IN (SELECT level, id FROM beneath)")
                      .c_str(),
                  [&](LocalSqliteStatement& s) {
                      s.bindInteger("level", qint64(item.level));
                      s.bindInteger("id", item.id);
                  });
}

Result<void> insertItem(LocalSqliteConnection& connection, const ReplicaEdit& edit, qint64 nowMs)
{
    // A new project heads the list, as the server lists the newest first; a new child ends
    // its parent's list.
    const Result<qint64> position =
        edit.level == 0 ? queryOne(connection, "SELECT COALESCE(MIN(position), 0) - 1 FROM items WHERE level = 0",
                                   [](LocalSqliteStatement&) {})
                        : queryOne(connection,
                                   "SELECT COALESCE(MAX(position), -1) + 1 FROM items"
                                   " WHERE parent_level = :level AND parent_id = :id",
                                   [&](LocalSqliteStatement& s) {
                                       s.bindInteger("level", qint64(edit.level - 1));
                                       s.bindInteger("id", edit.parentId);
                                   });
    if (!position)
        return Error{position.error()};
    // Stored in UTC, unlike the local calendar day that apply uses to judge due dates.
    const QString createdAt = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC).toString(Qt::ISODateWithMs);
    // Empty texts are passed on as absent, so "not given" has a single form for descriptions and
    // dates.
    auto nonEmpty = [](const std::optional<QString>& text) {
        return text && !text->isEmpty() ? text : std::nullopt;
    };
    // The task and done counters are not listed, so they take the defaults of the table.
    const Result<void> inserted = runOne(
        connection,
        "INSERT INTO items (level, id, parent_level, parent_id, position, name, description, color, status,"
        " progress, type, created_at, estimated_end_date, due_date, child_count)"
        " VALUES (:level, :id, :parent_level, :parent_id, :position, :name, :description, :color, 'pending', 0,"
        " :type, :created_at, :estimated_end_date, :due_date, 0)",
        [&](LocalSqliteStatement& s) {
            s.bindInteger("level", qint64(edit.level));
            s.bindInteger("id", edit.id);
            s.bindInteger("parent_level", edit.level > 0 ? std::optional<qint64>(edit.level - 1) : std::nullopt);
            s.bindInteger("parent_id", edit.level > 0 ? std::optional<qint64>(edit.parentId) : std::nullopt);
            s.bindInteger("position", position.value());
            s.bindText("name", edit.name);
            s.bindText("description", nonEmpty(edit.description));
            s.bindText("color", edit.color);
            // Only projects have a type, "general" when none was given; for lower levels it is
            // left absent.
            s.bindText("type", edit.level == 0 ? std::optional<QString>(edit.type.value_or(QStringLiteral("general")))
                                               : std::nullopt);
            s.bindText("created_at", createdAt);
            s.bindText("estimated_end_date", nonEmpty(edit.estimatedEndDate));
            s.bindText("due_date", nonEmpty(edit.dueDate));
        });
    // Tasks stop here, so only projects, actions and sub-actions get a snapshot entry. The key
    // joins level and id: level 2 with id -7 gives "item:2:-7". An existing entry just has its
    // time renewed.
    if (!inserted || edit.level == 3)
        return inserted;
    // Its page opens from the replica, empty, until the server has it.
    return runOne(connection,
                  "INSERT INTO snapshots (key, saved_at) VALUES (:key, :saved_at)"
                  " ON CONFLICT (key) DO UPDATE SET saved_at = excluded.saved_at",
                  [&](LocalSqliteStatement& s) {
                      s.bindText("key", QStringLiteral("item:%1:%2").arg(edit.level).arg(edit.id));
                      s.bindInteger("saved_at", nowMs);
                  });
}

Result<void> updateFields(LocalSqliteConnection& connection, const ReplicaEdit& edit)
{
    struct Field {
        const char* column;
        // Refers to the edit's own field without copying it, so the table must not outlive the
        // edit.
        const std::optional<QString>& value;
        bool clearedWhenEmpty;
    };
    const Field fields[] = {{"name", edit.name, false},
                            {"description", edit.description, true},
                            {"color", edit.color, false},
                            {"type", edit.type, false},
                            {"estimated_end_date", edit.estimatedEndDate, true},
                            {"due_date", edit.dueDate, true}};
    // The assignment of level to itself changes nothing, but lets every field be appended with a
    // leading comma and keeps the statement valid when no field is set. With a name and a due date
    // it continues ", name = :name, due_date = :due_date".
    QByteArray sql = "UPDATE items SET level = level";
    for (const Field& field : fields) {
        if (field.value)
            sql += QByteArray(", ") + field.column + " = :" + field.column;
    }
    sql += " WHERE level = :level AND id = :id";
    return runOne(connection, sql.constData(), [&](LocalSqliteStatement& s) {
        for (const Field& field : fields) {
            // Must skip the same fields as the loop above, since a skipped field has no parameter
            // in the statement to bind.
            if (!field.value)
                continue;
            // An empty description or date is stored as NULL, whereas an empty name, color or type
            // is written as it is.
            if (field.clearedWhenEmpty && field.value->isEmpty())
                s.bindNull(field.column);
            else
                s.bindText(field.column, *field.value);
        }
        s.bindInteger("level", qint64(edit.level));
        s.bindInteger("id", edit.id);
    });
}

Result<void> moveFigures(LocalSqliteConnection& connection, const FiguresDelta& d)
{
    // Pending tasks follow from the other changes: a new open task adds 1, a completed one takes 1
    // away. The overdue count is held at 0 or above, so 1 with a change of -3 ends at 0.
    return runOne(connection,
                  "UPDATE figures SET total_projects = total_projects + :projects,"
                  " completed_projects = completed_projects + :completed_projects,"
                  " total_tasks = total_tasks + :tasks, completed_tasks = completed_tasks + :completed_tasks,"
                  " pending_tasks = pending_tasks + :tasks - :completed_tasks,"
                  " overdue_tasks = MAX(0, overdue_tasks + :overdue) WHERE singleton = 1",
                  [&](LocalSqliteStatement& s) {
                      s.bindInteger("projects", d.projects);
                      s.bindInteger("completed_projects", d.completedProjects);
                      s.bindInteger("tasks", d.tasks);
                      s.bindInteger("completed_tasks", d.completedTasks);
                      s.bindInteger("overdue", d.overdueTasks);
                  });
}

} // namespace

// Runs several statements without opening a transaction, so after an error the earlier ones have
// already taken effect, and undoing them is up to the caller. Changing an item the replica does
// not hold succeeds and does nothing.
Result<void> ReplicaEdits::apply(LocalSqliteConnection& connection, const ReplicaEdit& edit, qint64 nowMs)
{
    // The local calendar day, so that a task becomes overdue at the user's midnight.
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    const bool creating = edit.kind == Kind::Create;
    if (edit.kind == Kind::Update)
        return updateFields(connection, edit);

    // The chain starts at the item, or for a creation at its parent.
    Result<QList<Node>> loaded = creating ? (edit.level == 0 ? Result<QList<Node>>(QList<Node>())
                                                             : loadChain(connection, edit.level - 1, edit.parentId))
                                          : loadChain(connection, edit.level, edit.id);
    if (!loaded)
        return Error{loaded.error()};
    QList<Node> chain = std::move(loaded).value();
    // Past this point chain.first() is valid for every kind except a creation, which tests its own
    // chain.
    if (!creating && chain.isEmpty())
        return {};
    // A copy, because the chain is about to change. It stays empty when the chain does not reach a
    // project, and the figures then move only by what the cases below set directly.
    const std::optional<Node> projectBefore =
        !chain.isEmpty() && chain.last().item.level == 0 ? std::optional<Node>(chain.last()) : std::nullopt;
    FiguresDelta figures;

    switch (edit.kind) {
    case Kind::Create: {
        // Under a parent the replica never received, the new item has nowhere to show.
        if (edit.level > 0 && chain.isEmpty())
            return {};
        if (Result<void> done = insertItem(connection, edit, nowMs); !done)
            return done;
        // A new project has no ancestors to adjust, so its only effect on the figures is one more
        // project.
        if (edit.level == 0) {
            figures.projects = 1;
            break;
        }
        if (!chain.isEmpty() && chain.first().item.level == edit.level - 1) {
            chain.first().item.childCount += 1;
            if (edit.level == 3)
                adjust(chain, 0, Delta{1, 0, 0, 0});
            // What holds the new item is no longer done.
            reopenAbove(chain, 0);
        }
        if (edit.level == 3 && overdue(edit.dueDate, today))
            figures.overdueTasks = 1;
        break;
    }
    case Kind::Delete: {
        const Node& node = chain.first();
        const ReplicaItem& item = node.item;
        Delta removed;
        if (item.level == 3) {
            removed = {-1, node.completed ? -1 : 0, 0, 0};
            if (!node.completed && overdue(item.dueDate, today))
                figures.overdueTasks = -1;
        } else if (item.level == 2) {
            // A sub-action takes its own totals out of its ancestors: with 5 tasks, 2 of them
            // done, they lose 5 and 2, and one finished sub-action if it was completed itself.
            removed = {-item.taskCount, -item.doneTaskCount, node.completed ? -1 : 0, 0};
        } else if (item.level == 1) {
            removed = {-item.taskCount, -item.doneTaskCount, -item.doneSubActionCount, node.completed ? -1 : 0};
        } else {
            // No project remains for the before and after comparison at the end, so its share of
            // the figures is removed here.
            figures = {-1, ReplicaRules::projectCompleted(item) ? -1 : 0, -item.taskCount, -item.doneTaskCount, 0};
        }
        adjust(chain, 1, removed);
        if (chain.size() > 1)
            chain[1].item.childCount = std::max(0, chain[1].item.childCount - 1);
        const Result<void> deleted = runOne(connection, "DELETE FROM items WHERE level = :level AND id = :id",
                                            [&](LocalSqliteStatement& s) {
                                                s.bindInteger("level", qint64(item.level));
                                                s.bindInteger("id", item.id);
                                            });
        if (!deleted)
            return deleted;
        // The row is gone, so the node must leave the chain before the save loop. This also ends
        // the life of `node` and `item`, which refer into it.
        chain.removeFirst();
        break;
    }
    case Kind::Complete: {
        Node& node = chain.first();
        ReplicaItem& item = node.item;
        if (item.level == 0)
            return {};
        if (item.level == 3) {
            // Tested before setCompletion marks the node, so completing a finished task again does
            // not lower the overdue count twice.
            if (!node.completed && overdue(item.dueDate, today))
                figures.overdueTasks = -1;
        } else {
            // Has to be counted before completeBeneath, which marks these tasks completed and
            // would leave none to find.
            const Result<qint64> overdueCount = overdueBeneath(connection, item, today);
            if (!overdueCount)
                return Error{overdueCount.error()};
            figures.overdueTasks = -overdueCount.value();
            // Only what was still open is added above, so this must be computed before the item's
            // own counters are filled. An action with 5 tasks, 2 done, and 3 sub-actions, 1 done,
            // adds 3 tasks and 2 sub-actions to its project. Its own completion is added by
            // setCompletion.
            const Delta done{0, item.taskCount - item.doneTaskCount,
                             item.level == 1 ? item.childCount - item.doneSubActionCount : 0, 0};
            item.doneTaskCount = item.taskCount;
            if (item.level == 1)
                item.doneSubActionCount = item.childCount;
            adjust(chain, 1, done);
            if (Result<void> beneath = completeBeneath(connection, item); !beneath)
                return beneath;
        }
        setCompletion(chain, 0, true);
        break;
    }
    case Kind::Reopen: {
        const Node& node = chain.first();
        if (node.item.level == 0)
            return {};
        // Read before setCompletion clears node.completed. A task that was open already is still
        // in the overdue count and must not be added again.
        if (node.item.level == 3 && node.completed && overdue(node.item.dueDate, today))
            figures.overdueTasks = 1;
        setCompletion(chain, 0, false);
        // An ancestor cannot stay completed above an open item. Items beneath the reopened one
        // keep their state.
        reopenAbove(chain, 1);
        break;
    }
    case Kind::Update:
        break;
    }

    // After a deletion this covers the former ancestors only; otherwise it starts with the item
    // itself, or with the parent of a new one.
    for (Node& node : chain) {
        if (Result<void> saved = saveNode(connection, node); !saved)
            return saved;
    }
    // Compared after the save loop, so the project has been recomputed. The differences are added
    // to `figures` and leave the overdue change set above intact. If doneTaskCount went from 4 to
    // 7, completedTasks rises by 3.
    if (projectBefore && !chain.isEmpty() && chain.last().item.level == 0) {
        const ReplicaItem& before = projectBefore->item;
        const ReplicaItem& after = chain.last().item;
        figures.tasks += after.taskCount - before.taskCount;
        figures.completedTasks += after.doneTaskCount - before.doneTaskCount;
        figures.completedProjects +=
            int(ReplicaRules::projectCompleted(after)) - int(ReplicaRules::projectCompleted(before));
    }
    return moveFigures(connection, figures);
}
