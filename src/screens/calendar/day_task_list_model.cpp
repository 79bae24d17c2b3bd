#include "screens/calendar/day_task_list_model.h"

#include "core/hex_color.h"

#include <QColor>

int DayTaskListModel::rowCount(const QModelIndex& parent) const
{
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
    const int before = count();
    beginResetModel();
    m_tasks = std::move(tasks);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

const CalendarTask* DayTaskListModel::task(qint64 id) const
{
    for (const CalendarTask& task : m_tasks) {
        if (task.id == id)
            return &task;
    }
    return nullptr;
}
