/*
 * Creates each day's list on first use, so days without tasks have no entry.
 */
#include "services/calendar_task.h"

TasksByDay groupByDueDay(const QList<CalendarTask>& tasks)
{
    TasksByDay days;
    for (const CalendarTask& task : tasks) {
        if (task.dueDay)
            days[*task.dueDay].append(task);
    }
    return days;
}
