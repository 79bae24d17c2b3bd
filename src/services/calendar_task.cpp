/*
 * Turns JSON replies into CalendarTask values and groups them by day. Both array readers build
 * each task with readCalendarTask, which tolerates missing members; readTaskArray fails on a wrong
 * shape, whereas readTasksByDate skips it.
 */
#include "services/calendar_task.h"

#include "core/french_dates.h"
#include "services/json_members.h"

#include <QJsonArray>

CalendarTask readCalendarTask(const QJsonObject& json)
{
    CalendarTask task;
    const QJsonValue id = json.value(QLatin1StringView("id"));
    // JSON numbers are held as doubles here, so ids are exact up to 2^53. A missing or non-integer
    // id becomes 0.
    task.id = isJsonInteger(id) ? static_cast<qint64>(id.toDouble()) : 0;
    task.name = optionalText(json, QLatin1StringView("name"));
    if (const std::optional<QString> status = optionalText(json, QLatin1StringView("status")))
        task.status = *status;
    if (const std::optional<QString> due = optionalText(json, QLatin1StringView("due_date")))
        task.dueDay = FrenchDates::parseIsoDay(*due);
    // toObject() gives an empty object for a missing or mistyped value, so a break anywhere in the
    // chain leaves both project members unset without further checks.
    const QJsonObject project = json.value(QLatin1StringView("sub_action"))
                                    .toObject()
                                    .value(QLatin1StringView("action"))
                                    .toObject()
                                    .value(QLatin1StringView("project"))
                                    .toObject();
    task.projectName = optionalText(project, QLatin1StringView("name"));
    task.projectColor = optionalText(project, QLatin1StringView("color"));
    return task;
}

Result<QList<CalendarTask>> readTaskArray(const QJsonValue& value, const char* member)
{
    if (isAbsent(value))
        return QList<CalendarTask>{};
    if (!value.isArray())
        return Result<QList<CalendarTask>>::failure(wrongTypeMessage(member, "un tableau"));
    const QJsonArray array = value.toArray();
    QList<CalendarTask> tasks;
    tasks.reserve(array.size());
    // One bad element fails the whole array; the tasks read before it are discarded.
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return Result<QList<CalendarTask>>::failure(wrongTypeMessage(member, "un tableau d'objets"));
        tasks.append(readCalendarTask(element.toObject()));
    }
    return tasks;
}

TasksByDay readTasksByDate(const std::optional<QJsonObject>& data)
{
    TasksByDay days;
    if (!data)
        return days;
    const QJsonObject byDate = data->value(QLatin1StringView("tasks_by_date")).toObject();
    for (auto it = byDate.begin(); it != byDate.end(); ++it) {
        const QDate day = QDate::fromString(it.key(), Qt::ISODate);
        if (!day.isValid() || !it.value().isArray())
            continue;
        // Creates the day's entry even when its array is empty, so a day can be present with no
        // tasks.
        QList<CalendarTask>& tasks = days[day];
        for (const QJsonValue& element : it.value().toArray()) {
            if (element.isObject())
                tasks.append(readCalendarTask(element.toObject()));
        }
    }
    return days;
}

TasksByDay groupByDueDay(const QList<CalendarTask>& tasks)
{
    TasksByDay days;
    for (const CalendarTask& task : tasks) {
        // A day gets an entry only once a task falls on it, so no list here is empty.
        if (task.dueDay)
            days[*task.dueDay].append(task);
    }
    return days;
}
