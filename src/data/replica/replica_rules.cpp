/*
 * Derives the status text and percentage kept with an item from its counters; recompute is the
 * call that writes both into the item.
 */
#include "data/replica/replica_rules.h"

namespace {
const QString kPending = QStringLiteral("pending");
const QString kInProgress = QStringLiteral("in_progress");
const QString kCompleted = QStringLiteral("completed");
} // namespace

int ReplicaRules::percent(qint64 done, qint64 total)
{
    // Multiplying first keeps the fraction until the division: 2 of 3 gives 200 / 3 = 66, where
    // dividing first would give 0.
    return total > 0 ? int(done * 100 / total) : 0;
}

bool ReplicaRules::projectCompleted(const ReplicaItem& project)
{
    // Without the first test an empty project would count as completed, since 0 == 0.
    return project.childCount > 0 && project.doneActionCount == project.childCount;
}

QString ReplicaRules::status(const ReplicaItem& item, bool completed)
{
    switch (item.level) {
    case 0:
        if (projectCompleted(item))
            return kCompleted;
        return item.doneTaskCount + item.doneSubActionCount + item.doneActionCount > 0 ? kInProgress : kPending;
    case 1:
        if (completed)
            return kCompleted;
        return item.doneTaskCount + item.doneSubActionCount > 0 ? kInProgress : kPending;
    case 2:
        if (completed)
            return kCompleted;
        return item.doneTaskCount > 0 ? kInProgress : kPending;
    default:
        return completed ? kCompleted : kPending;
    }
}

void ReplicaRules::recompute(ReplicaItem& item, bool completed)
{
    item.status = status(item, completed);
    item.progress = item.level == 3 ? 0 : percent(item.doneTaskCount, item.taskCount);
}
