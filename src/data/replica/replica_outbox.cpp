/*
 * Keeps the replica's queue of local changes in the outbox table, with no state in memory between
 * calls. A change enters through record, which also updates the items; pending reads the queue
 * from its oldest entry, and each entry then leaves through sent or refused. The seq given at
 * insertion identifies an entry in these later calls. Creations live under negative ids until sent
 * puts the server's id in the items, the snapshots and the entries still queued.
 */
#include "data/replica/replica_outbox.h"

#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_statements.h"
#include "data/replica/replica_edits.h"

#include <functional>

namespace {

using namespace ReplicaStatements;

using Kind = ReplicaEdit::Kind;

// Must run inside the transaction that stores the id, or a second caller could read the same
// minimum. With -3 the lowest item id and -5 the lowest created_id, it takes the least of -1, -4
// and -6, so -6; with only positive ids and an empty outbox it gives -1.
Result<qint64> nextTemporaryId(LocalSqliteConnection& connection)
{
    // Below every id an item or an entry carries: a temporary id is never shared.
    const Result<qint64> lowest = connection.queryInteger(
        "SELECT MIN(-1, COALESCE((SELECT MIN(id) FROM items), 0) - 1,"
        " COALESCE((SELECT MIN(created_id) FROM outbox), 0) - 1)");
    if (!lowest)
        return failed(lowest.error());
    return lowest.value();
}

} // namespace

// These names are stored in the outbox and refused_changes tables, and the last statement of sent
// compares with 'create' in its SQL. Changing one would make rows already stored read back as
// updates.
QString ReplicaOutbox::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Create: return QStringLiteral("create");
    case Kind::Update: return QStringLiteral("update");
    case Kind::Delete: return QStringLiteral("delete");
    case Kind::Complete: return QStringLiteral("complete");
    case Kind::Reopen: return QStringLiteral("reopen");
    }
    return QStringLiteral("update");
}

// Inverts kindName by trying each kind in the list, so a new kind must be added here too. The
// match is exact: an unknown name, or "Create" with a capital, gives Update.
Kind ReplicaOutbox::kindFromName(const QString& name)
{
    for (Kind kind : {Kind::Create, Kind::Update, Kind::Delete, Kind::Complete, Kind::Reopen}) {
        if (kindName(kind) == name)
            return kind;
    }
    return Kind::Update;
}

// The caller must give edit and entry the same kind: edit.kind decides whether a temporary id is
// made, while entry.kind is what the queue stores. For anything but a creation, createdId must
// arrive empty, since sent takes a non-null created_id as the mark of a creation.
Result<OutboxEntry> ReplicaOutbox::record(LocalSqliteConnection& connection, ReplicaEdit edit, OutboxEntry entry,
                                          qint64 nowMs)
{
    // Immediate mode takes SQLite's write lock at the start, so no other connection can write
    // between the choice of a temporary id and its use.
    const Result<void> done =
        connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
            // The id is chosen before the edit is applied, so that the item and its queued entry
            // carry the same one.
            if (edit.kind == Kind::Create) {
                const Result<qint64> id = nextTemporaryId(connection);
                if (!id)
                    return Error{id.error()};
                edit.id = id.value();
                entry.createdId = id.value();
            }
            if (Result<void> applied = ReplicaEdits::apply(connection, edit, nowMs); !applied)
                return applied;
            const Result<void> queued = runOne(
                connection,
                "INSERT INTO outbox (idempotency_key, kind, level, target_id, created_id, body, label, applied)"
                " VALUES (:key, :kind, :level, :target_id, :created_id, :body, :label, 1)",
                [&](LocalSqliteStatement& s) {
                    s.bindText("key", entry.idempotencyKey);
                    s.bindText("kind", kindName(entry.kind));
                    s.bindInteger("level", qint64(entry.level));
                    s.bindInteger("target_id", entry.targetId);
                    s.bindInteger("created_id", entry.createdId);
                    // Stored as text and turned back into bytes by pending; valid UTF-8 survives
                    // the round trip unchanged.
                    s.bindText("body", QString::fromUtf8(entry.body));
                    s.bindText("label", entry.label);
                });
            if (!queued)
                return queued;
            // Read straight after the insert: another insert on this connection would replace the
            // value, which is also why the edit is applied first.
            entry.seq = connection.lastInsertRowId();
            return {};
        });
    if (!done)
        return Error{done.error()};
    return entry;
}

// Order matters because a later entry may target an item created by an earlier one. Entries
// already read keep their negative targetId after sent has rewritten the table, so read them again
// before sending those that depend on a creation.
Result<QList<OutboxEntry>> ReplicaOutbox::pending(LocalSqliteConnection& connection, int limit)
{
    Result<LocalSqliteStatement> statement =
        connection.prepare("SELECT seq, idempotency_key, kind, level, target_id, created_id, body, label"
                           " FROM outbox ORDER BY seq LIMIT :limit");
    if (!statement)
        return failed(statement.error());
    LocalSqliteStatement& s = statement.value();
    s.bindInteger("limit", qint64(limit));
    QList<OutboxEntry> entries;
    for (;;) {
        const Result<bool> row = s.step();
        if (!row)
            return failed(row.error());
        if (!row.value())
            return entries;
        OutboxEntry entry;
        entry.seq = s.columnInteger(0);
        entry.idempotencyKey = s.columnText(1);
        entry.kind = kindFromName(s.columnText(2));
        entry.level = int(s.columnInteger(3));
        entry.targetId = s.columnInteger(4);
        // Null stays an empty optional, since reading it as an integer would give 0 and make the
        // entry look like a creation.
        if (s.columnType(5) != LocalSqliteStatement::ColumnType::Null)
            entry.createdId = s.columnInteger(5);
        entry.body = s.columnText(6).toUtf8();
        entry.label = s.columnText(7);
        entries.append(std::move(entry));
    }
}

Result<qint64> ReplicaOutbox::pendingCount(LocalSqliteConnection& connection)
{
    const Result<qint64> count = connection.queryInteger("SELECT COUNT(*) FROM outbox");
    if (!count)
        return failed(count.error());
    return count;
}

Result<void> ReplicaOutbox::sent(LocalSqliteConnection& connection, qint64 seq, std::optional<qint64> serverId)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        Result<LocalSqliteStatement> read =
            connection.prepare("SELECT level, created_id FROM outbox WHERE seq = :seq");
        if (!read)
            return failed(read.error());
        read.value().bindInteger("seq", seq);
        const Result<bool> row = read.value().step();
        if (!row)
            return failed(row.error());
        // An entry already gone counts as success, so reporting the same seq twice changes
        // nothing.
        if (!row.value())
            return {};
        // The values are copied out before the delete below removes their row.
        const qint64 level = read.value().columnInteger(0);
        const bool created = read.value().columnType(1) != LocalSqliteStatement::ColumnType::Null;
        const qint64 temporaryId = created ? read.value().columnInteger(1) : 0;
        if (Result<void> removed = runOne(connection, "DELETE FROM outbox WHERE seq = :seq",
                                          [&](LocalSqliteStatement& s) { s.bindInteger("seq", seq); });
            !removed)
            return removed;
        if (!created || !serverId)
            return {};
        // One binder serves all the statements below because each names all three parameters. For
        // a level 1 item created as -4 and answered with 87, the snapshot key item:1:-4 becomes
        // item:1:87.
        auto bindIds = [&](LocalSqliteStatement& s) {
            s.bindInteger("level", level);
            s.bindInteger("temporary", temporaryId);
            s.bindInteger("server", *serverId);
        };
        // A reply read in the meantime may already hold the item under the server's id:
        // that copy is the server's own.
        const char* const steps[] = {
            "DELETE FROM items WHERE level = :level AND id = :server"
            " AND EXISTS (SELECT 1 FROM items WHERE level = :level AND id = :temporary)",
            "UPDATE items SET id = :server WHERE level = :level AND id = :temporary",
            "DELETE FROM snapshots WHERE key = 'item:' || :level || ':' || :server"
            " AND EXISTS (SELECT 1 FROM snapshots WHERE key = 'item:' || :level || ':' || :temporary)",
            "UPDATE snapshots SET key = 'item:' || :level || ':' || :server"
            " WHERE key = 'item:' || :level || ':' || :temporary",
            "UPDATE outbox SET target_id = :server WHERE target_id = :temporary"
            " AND ((kind <> 'create' AND level = :level) OR (kind = 'create' AND level = :level + 1))",
        };
        // Order counts: a copy under the server's id is deleted before the temporary row takes
        // that id, or two rows would claim it. In the outbox, a target is matched by level as
        // well: with the item at level 1, other changes to it are queued at level 1, but creations
        // beneath it at level 2, with the item as their parent.
        for (const char* sql : steps) {
            if (Result<void> done = runOne(connection, sql, bindIds); !done)
                return done;
        }
        return {};
    });
}

// Only the queue and the refused list change here; what record applied to the items is not undone.
Result<void> ReplicaOutbox::refused(LocalSqliteConnection& connection, qint64 seq, const QString& message, bool keep,
                                    qint64 nowMs)
{
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Immediate, [&]() -> Result<void> {
        if (keep) {
            // Copied before the delete, since the insert reads its fields from the outbox row.
            const Result<void> kept = runOne(connection,
                                             "INSERT INTO refused_changes (seq, kind, level, label, message, refused_at)"
                                             " SELECT seq, kind, level, label, :message, :now FROM outbox WHERE seq = :seq",
                                             [&](LocalSqliteStatement& s) {
                                                 s.bindText("message", message);
                                                 s.bindInteger("now", nowMs);
                                                 s.bindInteger("seq", seq);
                                             });
            if (!kept)
                return kept;
        }
        return runOne(connection, "DELETE FROM outbox WHERE seq = :seq",
                      [&](LocalSqliteStatement& s) { s.bindInteger("seq", seq); });
    });
}

// Sorted by seq, so in the order the changes were queued, not the order they were refused.
Result<QList<RefusedChange>> ReplicaOutbox::refusedChanges(LocalSqliteConnection& connection)
{
    Result<LocalSqliteStatement> statement = connection.prepare(
        "SELECT seq, kind, level, label, message, refused_at FROM refused_changes ORDER BY seq");
    if (!statement)
        return failed(statement.error());
    LocalSqliteStatement& s = statement.value();
    QList<RefusedChange> changes;
    for (;;) {
        const Result<bool> row = s.step();
        if (!row)
            return failed(row.error());
        if (!row.value())
            return changes;
        // Filled by position: the SELECT's columns and the fields of RefusedChange must stay in
        // the same order.
        changes.append({s.columnInteger(0), kindFromName(s.columnText(1)), int(s.columnInteger(2)), s.columnText(3),
                        s.columnText(4), s.columnInteger(5)});
    }
}

Result<void> ReplicaOutbox::dismissRefused(LocalSqliteConnection& connection, qint64 seq)
{
    return runOne(connection, "DELETE FROM refused_changes WHERE seq = :seq",
                  [&](LocalSqliteStatement& s) { s.bindInteger("seq", seq); });
}
