#pragma once

#include "core/result.h"

#include <QJsonObject>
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

    bool isCompleted() const { return status == QLatin1String("completed"); }
};

// The member that lists an item's children: "actions", "sub_actions", "tasks", or nothing
// for a task.
const char* childrenKey(HierarchyLevel level);
// The member of `data` that holds one item of that level: "project", "action", "sub_action".
const char* itemKey(HierarchyLevel level);
HierarchyLevel childLevel(HierarchyLevel level);

// Reads one item. With `withChildren` its children are read too (each with its own count but
// without grandchildren); otherwise only counted.
HierarchyItem readHierarchyItem(const QJsonObject& json, HierarchyLevel level, bool withChildren);

// The `projects` array of a getProjects reply (empty when absent), children counted only.
QList<HierarchyItem> readProjectList(const std::optional<QJsonObject>& data);
// The first `count` projects of a getProjects reply (empty when absent), children counted
// only; an error when `projects` is not an array or one of those elements is not an object.
Result<QList<HierarchyItem>> readLeadingProjects(const std::optional<QJsonObject>& data, int count);
// The item of a getProject/getAction/getSubAction reply with its children, or nothing.
std::optional<HierarchyItem> readHierarchyReply(const std::optional<QJsonObject>& data, HierarchyLevel level);
