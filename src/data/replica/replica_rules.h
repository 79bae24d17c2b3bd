#pragma once

#include "data/replica/replica_records.h"

#include <QString>

// How the server derives an item's status and progress from its own completion and the
// counters beneath it, so that an edit made while the server is out of reach shows what the
// server will show. A task is completed or not. Above it, progress is the whole percentage
// (rounded down) of the completed tasks beneath the item, 0 with none; the status is
// "completed" for a completed item, "in_progress" when something beneath it is completed,
// "pending" otherwise. A project has no completion of its own: it is completed when it has
// actions and all of them are.
namespace ReplicaRules {

int percent(qint64 done, qint64 total);
bool projectCompleted(const ReplicaItem& project);
// `completed` is the item's own completion (ignored for a project).
QString status(const ReplicaItem& item, bool completed);
// Sets the item's status and progress from its completion and counters.
void recompute(ReplicaItem& item, bool completed);

} // namespace ReplicaRules
