#pragma once

#include "core/result.h"
#include "data/replica/replica_edit.h"

class LocalSqliteConnection;

// Applies a change to the replica's items as the server applies it to its own rows, inside
// the caller's transaction: completing an item completes everything beneath it, reopening
// one reopens every item above it that has a completion of its own, adding an item reopens
// its parent and those above, and each item's counters, status and progress follow
// (ReplicaRules), as do the dashboard's counts. Items the replica never received are left
// alone: their counters come with the server's next reply.
namespace ReplicaEdits {

Result<void> apply(LocalSqliteConnection& connection, const ReplicaEdit& edit, qint64 nowMs);

} // namespace ReplicaEdits
