#pragma once

#include "data/models/section.h"
#include "data/models/task_placement.h"

#include <QList>

// Task counts over the whole local store. A task counts as completed when it lies in a done
// section, the same rule as the per-project figures.
struct DashboardStats {
    qint64 totalTasks = 0;
    qint64 completedTasks = 0;
    int completionRate = 0; // whole percent, rounded down

    static DashboardStats compute(const QList<TaskPlacement>& tasks, const QList<Section>& sections);

    bool operator==(const DashboardStats&) const = default;
};
