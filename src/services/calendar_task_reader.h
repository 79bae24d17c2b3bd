#pragma once

#include "core/result.h"
#include "services/calendar_task.h"
#include "services/json_members.h"

// Reads one task; anything but an object reads as a task that sent nothing.
CalendarTask readCalendarTask(const Json& json);

// An array of task objects (nullptr, for an absent or null member: empty). Anything else, or
// an element that is not an object, is an error that names the member.
Result<QList<CalendarTask>> readTaskArray(const Json* value, const char* member);

// The `tasks_by_date` object of a calendar reply's `data` (empty when absent). Keys that are
// not "yyyy-MM-dd" dates and values that are not arrays are skipped, and so are elements that
// are not objects.
TasksByDay readTasksByDate(const Json* data);
