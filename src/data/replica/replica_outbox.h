#pragma once

#include "core/result.h"
#include "data/replica/replica_edit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class LocalSqliteConnection;

// A change waiting to go to the server, in the replica file so that it outlives the process.
struct OutboxEntry {
    qint64 seq = 0;
    // Sent with every attempt: the server applies a key once and answers a repeat with the
    // reply it stored.
    QString idempotencyKey;
    ReplicaEdit::Kind kind = ReplicaEdit::Kind::Update;
    int level = 0;
    // The item changed, or for a creation its parent (0 for a project); negative while that
    // item has only its temporary id.
    qint64 targetId = 0;
    // A creation's temporary id.
    std::optional<qint64> createdId;
    // The JSON text of the request body.
    QByteArray body;
    // The item's name, for the list of pending changes.
    QString label;
};

// A change the server refused, with its message.
struct RefusedChange {
    qint64 seq = 0;
    ReplicaEdit::Kind kind = ReplicaEdit::Kind::Update;
    int level = 0;
    QString label;
    QString message;
    qint64 refusedAtMs = 0;
};

// The statements of the outbox and of the refused changes, run on the replica's thread.
namespace ReplicaOutbox {

// Applies the change to the replica's items and queues it, in one transaction. A creation
// is given a temporary id (negative, below every id the file holds), which the returned
// entry carries.
Result<OutboxEntry> record(LocalSqliteConnection& connection, ReplicaEdit edit, OutboxEntry entry, qint64 nowMs);
// The queue in order; at most `limit` entries from the first.
Result<QList<OutboxEntry>> pending(LocalSqliteConnection& connection, int limit);
Result<qint64> pendingCount(LocalSqliteConnection& connection);
// The server applied the entry: it leaves the queue, and a creation's temporary id becomes
// the server's `serverId` everywhere (the item, its children, the entries queued after it).
Result<void> sent(LocalSqliteConnection& connection, qint64 seq, std::optional<qint64> serverId);
// The server refused the entry: it leaves the queue, and goes to the refused changes when
// `keep` (no page showed the refusal).
Result<void> refused(LocalSqliteConnection& connection, qint64 seq, const QString& message, bool keep,
                     qint64 nowMs);
Result<QList<RefusedChange>> refusedChanges(LocalSqliteConnection& connection);
Result<void> dismissRefused(LocalSqliteConnection& connection, qint64 seq);

QString kindName(ReplicaEdit::Kind kind);
ReplicaEdit::Kind kindFromName(const QString& name);

} // namespace ReplicaOutbox
