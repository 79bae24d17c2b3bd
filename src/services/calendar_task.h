#pragma once

#include "core/result.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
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

CalendarTask readCalendarTask(const QJsonObject& json);

// An array of task objects (absent or null: empty). Anything else, or an element that is not
// an object, is an error that names the member.
Result<QList<CalendarTask>> readTaskArray(const QJsonValue& value, const char* member);

// The `tasks_by_date` object of a calendar reply (empty when absent). Keys that are not
// "yyyy-MM-dd" dates and values that are not arrays are skipped, and so are elements that
// are not objects.
TasksByDay readTasksByDate(const std::optional<QJsonObject>& data);

// Groups tasks by their due day, keeping their order; tasks without a readable day are left out.
TasksByDay groupByDueDay(const QList<CalendarTask>& tasks);
