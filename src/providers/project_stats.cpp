/*
 * Computes per-project progress by collecting the done section ids, seeding one entry per project
 * and counting tasks into the entries.
 */
#include "providers/project_stats.h"

#include <QSet>

int wholePercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    // Multiplies before dividing, as the integer division would otherwise lose the fraction: 2 of
    // 3 gives 200 / 3 = 66.
    return int(part * 100 / whole);
}

QHash<qint64, ProjectStats> ProjectStats::compute(const QList<TaskPlacement>& tasks, const QList<Section>& sections,
                                                  const QList<Project>& projects)
{
    QSet<qint64> doneSections;
    for (const Section& section : sections) {
        if (section.id && section.isDone())
            doneSections.insert(*section.id);
    }

    QHash<qint64, ProjectStats> stats;
    stats.reserve(projects.size());
    for (const Project& project : projects) {
        if (project.id)
            stats.insert(*project.id, ProjectStats{});
    }
    for (const TaskPlacement& task : tasks) {
        // find adds nothing, whereas operator[] would create an entry for an unknown project.
        const auto entry = stats.find(task.projectId);
        if (entry == stats.end())
            continue;
        ++entry->totalTasks;
        if (doneSections.contains(task.sectionId))
            ++entry->completedTasks;
    }
    // Runs after the counting, when both totals are final; a project without tasks gets 0.
    for (ProjectStats& entry : stats)
        entry.progress = wholePercent(entry.completedTasks, entry.totalTasks);
    return stats;
}
