#pragma once

#include <QtGlobal>

// The statistics of the dashboard as the server counts them; a count it did not send is 0.
struct DashboardFigures {
    qint64 totalProjects = 0;
    qint64 completedProjects = 0;
    qint64 totalTasks = 0;
    qint64 completedTasks = 0;
    qint64 pendingTasks = 0;
    qint64 overdueTasks = 0;
};
