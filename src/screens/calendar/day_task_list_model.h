#pragma once

#include "services/calendar_task.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The tasks of the day the calendar page lists, in the server's order, with the texts and
// the colour their rows show.
class DayTaskListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calendar page owns its day's tasks.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TaskIdRole = Qt::UserRole + 1,
        TitleRole,    // the name, "Tâche" when absent
        SubtitleRole, // the project's name, "Projet" when absent
        StatusRole,
        AccentRole,   // the project's colour, grey when absent or unreadable
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_tasks.size()); }
    // Another day, or the same day reloaded: the rows that stay are updated in place.
    void setTasks(QList<CalendarTask> tasks);
    const CalendarTask* task(qint64 id) const;

signals:
    void countChanged();

private:
    QList<CalendarTask> m_tasks;
};
