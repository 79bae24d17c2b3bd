#pragma once

#include <QList>
#include <QString>

#include <optional>

// The four levels of the server's hierarchy, top down.
enum class HierarchyLevel { Project, Action, SubAction, Task };

// One project, action, sub-action or task as the server sends it, read once so that no page
// handles JSON. Every member may be absent on the wire: texts stay unset (each page has its
// own fallback for a missing name), numbers read as 0 and the status as "pending". A member
// of an unexpected type counts as absent.
struct HierarchyItem {
    HierarchyLevel level = HierarchyLevel::Project;
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;        // "#RRGGBB" as sent
    QString status = QStringLiteral("pending");
    int progress = 0;
    // Projects only.
    std::optional<QString> type;
    QString createdAt;                   // compared as text; "" when absent
    std::optional<QString> estimatedEndDate;
    // Tasks only: as sent (a date or a date-time).
    std::optional<QString> dueDate;
    // How many children the server listed (actions, sub-actions or tasks).
    int childCount = 0;
    // The children themselves, when the reader was asked for them.
    QList<HierarchyItem> children;
    // The server's counters beneath the item (0 when not sent), from which an edit made
    // while the server is out of reach recomputes status and progress as the server would.
    qint64 taskCount = 0;
    qint64 doneTaskCount = 0;
    qint64 doneSubActionCount = 0;
    qint64 doneActionCount = 0;

    bool isCompleted() const { return status == QLatin1String("completed"); }
};

// The level of an item's children (tasks have none: Task again).
HierarchyLevel childLevel(HierarchyLevel level);
