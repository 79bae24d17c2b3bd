/*
 * Serves a list of calendar tasks to QML as rows, with default texts where a task has no name or
 * project. New tasks overwrite the rows both lists share, and only the difference in length is
 * inserted or removed at the end.
 */
#include "screens/calendar/day_task_list_model.h"

#include "core/hex_color.h"

#include <QColor>

#include <algorithm>

int DayTaskListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant DayTaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const CalendarTask& task = m_tasks.at(index.row());
    switch (role) {
    case TaskIdRole: return task.id;
    case TitleRole: return task.name.value_or(QStringLiteral("Tâche"));
    case SubtitleRole: return task.projectName.value_or(QStringLiteral("Projet"));
    case StatusRole: return task.status;
    case AccentRole: return parseHexColor(task.projectColor, QColor(Qt::gray));
    case AccessibleNameRole:
        return task.name.value_or(QStringLiteral("Tâche")) + QStringLiteral(", ")
               + task.projectName.value_or(QStringLiteral("Projet"))
               + (task.isCompleted() ? QStringLiteral(", terminée") : QStringLiteral(", en attente"));
    default: return {};
    }
}

QHash<int, QByteArray> DayTaskListModel::roleNames() const
{
    return {{TaskIdRole, "taskId"}, {TitleRole, "title"},   {SubtitleRole, "subtitle"},
            {StatusRole, "status"}, {AccentRole, "accent"}, {AccessibleNameRole, "accessibleName"}};
}

void DayTaskListModel::setTasks(QList<CalendarTask> tasks)
{
    // The rows on screen are changed in place rather than the list reset, so that they keep
    // their delegates: another day costs a few bindings, not a new set of rows.
    const int before = count();
    const int after = static_cast<int>(tasks.size());
    // Going from 5 tasks to 3 overwrites rows 0 to 2 and removes 3 and 4; going from 3 to 5
    // overwrites 0 to 2 and inserts 3 and 4.
    const int kept = std::min(before, after);
    for (int row = 0; row < kept; ++row)
        m_tasks[row] = std::move(tasks[row]);
    // With no shared row, the last index would be the invalid index(-1).
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (after < before) {
        // The last row given is inclusive, and the list may change its length only between the
        // begin and end calls, or attached views lose step with it.
        beginRemoveRows({}, after, before - 1);
        m_tasks.erase(m_tasks.begin() + after, m_tasks.end());
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        for (int row = before; row < after; ++row)
            m_tasks.append(std::move(tasks[row]));
        endInsertRows();
    }
    if (after != before)
        emit countChanged();
}

// The pointer leads into the model's own list, so use it before the next setTasks(), which can
// overwrite or remove the task. Null means that no row has this id.
const CalendarTask* DayTaskListModel::task(qint64 id) const
{
    for (const CalendarTask& task : m_tasks) {
        if (task.id == id)
            return &task;
    }
    return nullptr;
}
