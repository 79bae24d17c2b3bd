/*
 * Copies records field by field between the pages' types and the replica's rows. Single items do
 * the work and the list and page overloads build on them; a page row carries one item and its
 * direct children, which is as deep as a conversion goes. Due days turn into text on the way in
 * and are parsed on the way back, where values that do not fit are clamped or left unset.
 */
#include "services/replica_records_conversion.h"

#include <algorithm>

namespace {
// Shared by writing and parsing, so a day survives the round trip; changing it would leave rows
// already stored in the old form without a due day when read.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
}

ReplicaItem ReplicaRecordsConversion::toReplica(const HierarchyItem& item)
{
    // The values are matched by position, so this order must follow ReplicaItem's members; two
    // swapped texts would still compile.
    return {static_cast<int>(item.level), item.id, item.name, item.description, item.color, item.status,
            item.progress, item.type, item.createdAt, item.estimatedEndDate, item.dueDate, item.childCount,
            item.taskCount, item.doneTaskCount, item.doneSubActionCount, item.doneActionCount};
}

QList<ReplicaItem> ReplicaRecordsConversion::toReplica(const QList<HierarchyItem>& items)
{
    QList<ReplicaItem> rows;
    rows.reserve(items.size());
    for (const HierarchyItem& item : items)
        rows.append(toReplica(item));
    return rows;
}

ReplicaItemPage ReplicaRecordsConversion::toReplicaPage(const HierarchyItem& item)
{
    return {toReplica(item), toReplica(item.children)};
}

QList<ReplicaDatedTask> ReplicaRecordsConversion::toReplica(const QList<CalendarTask>& tasks)
{
    QList<ReplicaDatedTask> rows;
    rows.reserve(tasks.size());
    for (const CalendarTask& task : tasks) {
        rows.append({task.id, task.name, task.status,
                     task.dueDay ? std::optional<QString>(task.dueDay->toString(kDayFormat)) : std::nullopt,
                     task.projectName, task.projectColor});
    }
    return rows;
}

QList<ReplicaDatedTask> ReplicaRecordsConversion::toReplica(const TasksByDay& tasks)
{
    QList<QDate> days = tasks.keys();
    // The sort gives date order whatever order keys() returns.
    std::sort(days.begin(), days.end());
    QList<ReplicaDatedTask> rows;
    for (const QDate& day : days) {
        // The list is kept under the day the server listed it under.
        for (ReplicaDatedTask row : toReplica(tasks.value(day))) {
            // Replaces the task's own due day: a task listed under 2024-05-03 is stored with that
            // day even if its dueDay is unset or differs.
            row.dueDay = day.toString(kDayFormat);
            rows.append(std::move(row));
        }
    }
    return rows;
}

HierarchyItem ReplicaRecordsConversion::fromReplica(const ReplicaItem& row)
{
    HierarchyItem item;
    // Keeps a stored number within the range cast to the enum: 7 becomes 3 and -1 becomes 0.
    item.level = static_cast<HierarchyLevel>(std::clamp(row.level, 0, 3));
    item.id = row.id;
    item.name = row.name;
    item.description = row.description;
    item.color = row.color;
    item.status = row.status;
    item.progress = row.progress;
    item.type = row.type;
    item.createdAt = row.createdAt;
    item.estimatedEndDate = row.estimatedEndDate;
    item.dueDate = row.dueDate;
    item.childCount = row.childCount;
    item.taskCount = row.taskCount;
    item.doneTaskCount = row.doneTaskCount;
    item.doneSubActionCount = row.doneSubActionCount;
    item.doneActionCount = row.doneActionCount;
    return item;
}

QList<HierarchyItem> ReplicaRecordsConversion::fromReplica(const QList<ReplicaItem>& rows)
{
    QList<HierarchyItem> items;
    items.reserve(rows.size());
    for (const ReplicaItem& row : rows)
        items.append(fromReplica(row));
    return items;
}

HierarchyItem ReplicaRecordsConversion::fromReplica(const ReplicaItemPage& page)
{
    HierarchyItem item = fromReplica(page.item);
    item.children = fromReplica(page.children);
    return item;
}

QList<CalendarTask> ReplicaRecordsConversion::fromReplica(const QList<ReplicaDatedTask>& rows)
{
    QList<CalendarTask> tasks;
    tasks.reserve(rows.size());
    for (const ReplicaDatedTask& row : rows) {
        CalendarTask task;
        task.id = row.id;
        task.name = row.name;
        task.status = row.status;
        if (row.dueDay) {
            const QDate day = QDate::fromString(*row.dueDay, kDayFormat);
            // A text that is no date, such as "2024-02-30", leaves dueDay unset and the task is
            // still returned.
            if (day.isValid())
                task.dueDay = day;
        }
        task.projectName = row.projectName;
        task.projectColor = row.projectColor;
        tasks.append(std::move(task));
    }
    return tasks;
}
