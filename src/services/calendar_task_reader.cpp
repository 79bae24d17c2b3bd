/*
 * Turns calendar JSON into tasks with differing strictness: a single task falls back to defaults
 * for what is missing, the plain array fails as a whole on one bad element, and the by-date object
 * skips what it cannot use.
 */
#include "services/calendar_task_reader.h"

#include "core/french_dates.h"

CalendarTask readCalendarTask(const Json& json)
{
    CalendarTask task;
    const Json* id = presentMember(json, "id");
    // An id that is not a JSON integer, such as the text "12", leaves 0.
    task.id = id && isJsonInteger(*id) ? truncatedOr0(id) : 0;
    task.name = optionalText(json, "name");
    if (const std::optional<QString> status = optionalText(json, "status"))
        task.status = *status;
    if (const std::optional<QString> due = optionalText(json, "due_date"))
        task.dueDay = FrenchDates::parseIsoDay(*due);
    // A missing link passes nullptr down the chain, so one check covers all three levels.
    if (const Json* project = presentMember(presentMember(presentMember(json, "sub_action"), "action"), "project")) {
        task.projectName = optionalText(*project, "name");
        task.projectColor = optionalText(*project, "color");
    }
    return task;
}

Result<QList<CalendarTask>> readTaskArray(const Json* value, const char* member)
{
    if (!value)
        return QList<CalendarTask>{};
    if (!value->is_array())
        return Result<QList<CalendarTask>>::failure(wrongTypeMessage(member, "un tableau"));
    QList<CalendarTask> tasks;
    tasks.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value) {
        if (!element.is_object())
            return Result<QList<CalendarTask>>::failure(wrongTypeMessage(member, "un tableau d'objets"));
        tasks.append(readCalendarTask(element));
    }
    return tasks;
}

TasksByDay readTasksByDate(const Json* data)
{
    TasksByDay days;
    const Json* byDate = presentMember(data, "tasks_by_date");
    if (!byDate || !byDate->is_object())
        return days;
    for (const auto& [key, value] : byDate->items()) {
        const QDate day = QDate::fromString(QString::fromStdString(key), Qt::ISODate);
        if (!day.isValid() || !value.is_array())
            continue;
        // Creates the day's entry even if its array holds no object, so a day can map to an empty
        // list.
        QList<CalendarTask>& tasks = days[day];
        for (const Json& element : value) {
            if (element.is_object())
                tasks.append(readCalendarTask(element));
        }
    }
    return days;
}
