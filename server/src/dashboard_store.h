#pragma once

#include "calendar_date.h"
#include "store_records.h"

#include <cstdint>
#include <vector>

namespace plenora::server {

// The counts and the tasks by due date that the dashboard and the calendar show.
class DashboardStore {
public:
    virtual ~DashboardStore() = default;

    // Overdue: not completed and due before today.
    virtual DashboardCounts counts(std::int64_t userId, CalendarDate today) = 0;
    // Tasks not completed: due before today, and due from today to lastUpcomingDay; by date.
    virtual DueTasks dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay) = 0;
    // Every task due from first to last inclusive, by date.
    virtual std::vector<TaskInContext> tasksDueBetween(std::int64_t userId, CalendarDate first,
                                                       CalendarDate last) = 0;
};

} // namespace plenora::server
