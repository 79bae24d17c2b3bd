#pragma once

#include "data/models/project.h"
#include "data/models/section.h"
#include "data/models/task_placement.h"

#include <QHash>
#include <QList>

// How far one local project has come: its tasks, those in a done section, and the share in
// whole percent (0 to 100, rounded down).
struct ProjectStats {
    qint64 totalTasks = 0;
    qint64 completedTasks = 0;
    int progress = 0;

    // One entry per project (also for projects without tasks); tasks of unknown projects
    // are not counted anywhere.
    static QHash<qint64, ProjectStats> compute(const QList<TaskPlacement>& tasks, const QList<Section>& sections,
                                               const QList<Project>& projects);

    bool operator==(const ProjectStats&) const = default;
};

using ProjectStatsMap = QHash<qint64, ProjectStats>;

// The whole percentage `part` is of `whole`, rounded down; 0 when `whole` is 0. Computed on
// integers so that e.g. 29 of 100 is 29, not the 28 a binary fraction would give.
int wholePercent(qint64 part, qint64 whole);
