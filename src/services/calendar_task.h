#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A task as the dashboard and the calendar receive it: the upcoming tasks of the dashboard,
// and the tasks of a calendar month, which also carry their sub-action, its action and that
// action's project. Absent members stay unset; each page has its own fallbacks.
struct CalendarTask {
    qint64 id = 0;
    std::optional<QString> name;
    QString status = QStringLiteral("pending");
    // The local day of `due_date`; unset when it is absent or unreadable.
    std::optional<QDate> dueDay;
    // Through sub_action.action.project; unset when any link is missing.
    std::optional<QString> projectName;
    std::optional<QString> projectColor;

    bool isCompleted() const { return status == QLatin1String("completed"); }
};

// The tasks of one day, in the order the server sent them.
using TasksByDay = QHash<QDate, QList<CalendarTask>>;

// Groups tasks by their due day, keeping their order; tasks without a readable day are left out.
TasksByDay groupByDueDay(const QList<CalendarTask>& tasks);
