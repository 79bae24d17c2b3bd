/*
 * Counts all tasks and those lying in done sections, then derives the completion rate from the two
 * totals.
 */
#include "providers/dashboard_stats.h"

#include "providers/project_stats.h"

#include <QSet>

DashboardStats DashboardStats::compute(const QList<TaskPlacement>& tasks, const QList<Section>& sections)
{
    QSet<qint64> doneSections;
    for (const Section& section : sections) {
        // A section without an id cannot be matched by a task's sectionId, so it is skipped.
        if (section.id && section.isDone())
            doneSections.insert(*section.id);
    }
    DashboardStats stats;
    stats.totalTasks = tasks.size();
    for (const TaskPlacement& task : tasks) {
        if (doneSections.contains(task.sectionId))
            ++stats.completedTasks;
    }
    stats.completionRate = wholePercent(stats.completedTasks, stats.totalTasks);
    return stats;
}
