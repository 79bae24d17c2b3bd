#pragma once

#include "core/result.h"

#include <QJsonObject>

#include <optional>

// The statistics of the dashboard as the server counts them; a count it did not send is 0.
struct DashboardFigures {
    qint64 totalProjects = 0;
    qint64 completedProjects = 0;
    qint64 totalTasks = 0;
    qint64 completedTasks = 0;
    qint64 pendingTasks = 0;
    qint64 overdueTasks = 0;
};

// The `stats` object of a getDashboardStats reply: nothing when `data` or `stats` is absent
// or null; an error when `stats` is there but not an object.
Result<std::optional<DashboardFigures>> readDashboardFigures(const std::optional<QJsonObject>& data);
