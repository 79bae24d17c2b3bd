#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One project, action, sub-action or task of the account as the replica keeps it, with the
// fields the server computed. `level` counts from the top: projects 0, actions 1,
// sub-actions 2, tasks 3.
struct ReplicaItem {
    int level = 0;
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;
    QString status = QStringLiteral("pending");
    int progress = 0;
    std::optional<QString> type;
    QString createdAt;
    std::optional<QString> estimatedEndDate;
    std::optional<QString> dueDate;
    int childCount = 0;
    // The server's counters beneath the item (tasks, completed tasks, sub-actions and
    // actions); for a sub-action the task count is its child count.
    qint64 taskCount = 0;
    qint64 doneTaskCount = 0;
    qint64 doneSubActionCount = 0;
    qint64 doneActionCount = 0;

    bool operator==(const ReplicaItem&) const = default;
};

// An item with the children its page lists, in the server's order.
struct ReplicaItemPage {
    ReplicaItem item;
    QList<ReplicaItem> children;
};

// The dashboard's counts.
struct ReplicaFigures {
    qint64 totalProjects = 0;
    qint64 completedProjects = 0;
    qint64 totalTasks = 0;
    qint64 completedTasks = 0;
    qint64 pendingTasks = 0;
    qint64 overdueTasks = 0;
};

// A task of a dated list (the upcoming tasks, a calendar month) with the day it is listed
// under and the project it belongs to. Its name and status are those of the task itself.
struct ReplicaDatedTask {
    qint64 id = 0;
    std::optional<QString> name;
    QString status = QStringLiteral("pending");
    std::optional<QString> dueDay; // "yyyy-MM-dd"
    std::optional<QString> projectName;
    std::optional<QString> projectColor;
};

// Which tasks a dated list holds: those due from `firstDay` to `lastDay`, both included;
// only those not completed when `openOnly` (the upcoming tasks).
struct DatedRange {
    QDate firstDay;
    QDate lastDay;
    bool openOnly = false;
};

// What one read of the replica gives: the data and when it came from the server
// (milliseconds since the Unix epoch).
template <typename T>
struct ReplicaSnapshot {
    T value;
    qint64 savedAtMs = 0;
};
