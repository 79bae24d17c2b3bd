/*
 * Answers the dashboard's questions about one user's projects and tasks: the counts, what is
 * overdue or coming up, and what falls due in a span of days. The SELECT text is built from the
 * same column lists that later read each row back, so the order of writing and of reading must
 * change together. Where a method runs two queries, one read transaction covers both, so that they
 * see the same state of the database. Due dates are compared as text, which follows the calendar
 * only as long as toString() gives fixed-width, year-first dates.
 */
#include "sqlite_dashboard_store.h"

#include "hierarchy_levels.h"
#include "progress_rules.h"
#include "record_columns.h"
#include "sqlite_column_list.h"

namespace plenora::server {

namespace {

// The ancestors shown beside a task, in the order their label columns follow the task's.
struct ContextLabel {
    const char* table;
    // A column of the tasks table holding this ancestor's id, not a column of `table` itself.
    const char* idColumn;
    // Where the label goes in the result, so that one loop can fill every ancestor.
    ItemLabel TaskInContext::*member;
};

constexpr ContextLabel contextLabels[] = {
    {SubActionLevel::table, SubActionLevel::idColumn, &TaskInContext::subAction},
    {ActionLevel::table, ActionLevel::idColumn, &TaskInContext::action},
    {ProjectLevel::table, ProjectLevel::idColumn, &TaskInContext::project},
};

// The tasks that `condition` (on the tasks table, ?1 the owner, ?2 and ?3 dates) picks,
// with their ancestors, by due date.
std::string tasksInContextQuery(const char* condition)
{
    std::string select = "SELECT " + sqliteColumnList(TaskLevel::table, TaskLevel::columns);
    std::string from = std::string(" FROM ") + TaskLevel::table;
    for (const auto& label : contextLabels) {
        select.append(", ").append(sqliteColumnList(label.table, labelColumns));
        // An inner join on the ancestor's id: a task whose ancestor row is absent would drop out
        // of the result.
        from.append(" JOIN ").append(label.table).append(" ON ").append(label.table).append(".id = ");
        from.append(TaskLevel::table).append(".").append(label.idColumn);
    }
    // The condition is pasted in as it stands, so values must go through the numbered parameters.
    // The id settles the order of tasks due on the same day.
    return select + from + " WHERE " + condition + " ORDER BY tasks.due_date, tasks.id";
}

std::vector<TaskInContext> readTasksInContext(SqliteStatement::Use& query)
{
    std::vector<TaskInContext> tasks;
    while (query.step()) {
        TaskInContext task;
        task.task = readRecord(query, TaskLevel::columns);
        // Labels start right after the task's columns: with 10 task columns and 2 label columns,
        // say, they are read from 10, 12 and 14.
        int first = static_cast<int>(TaskLevel::columns.size());
        for (const auto& label : contextLabels) {
            task.*label.member = readRecord(query, labelColumns, first);
            first += static_cast<int>(labelColumns.size());
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace

DashboardCounts SqliteDashboardStore::counts(std::int64_t userId, CalendarDate today)
{
    static const std::string projectsQuery = "SELECT "
        + sqliteColumnList(ProjectLevel::table, ProjectLevel::counterColumns)
        + " FROM projects WHERE projects.user_id = ?1";
    constexpr int countColumn = 0;
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    DashboardCounts counts;
    {
        // Leaving the block resets this statement before the next query starts.
        auto projects = db->statement(projectsQuery);
        projects.bind(1, userId);
        while (projects.step())
            progress_rules::countProject(counts, readRecord(projects, ProjectLevel::counterColumns));
    }
    // A task due today is not overdue yet, and one without a due date never matches, as a
    // comparison with NULL is not true.
    auto overdue = db->statement("SELECT count(*) FROM tasks WHERE user_id = ?1 AND completed = 0 AND due_date < ?2");
    overdue.bind(1, userId).bind(2, today.toString());
    // count(*) without GROUP BY gives exactly one row, even when no task matches, so the result of
    // step() needs no test.
    overdue.step();
    counts.overdueTasks = overdue.integer(countColumn);
    return counts;
}

DueTasks SqliteDashboardStore::dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay)
{
    // The two conditions meet at today without overlapping: if today is the 10th and the last day
    // the 17th, a task due on the 9th is overdue, those due from the 10th to the 17th are
    // upcoming, and one due on the 18th is in neither list.
    static const std::string overdueQuery =
        tasksInContextQuery("tasks.user_id = ?1 AND tasks.completed = 0 AND tasks.due_date < ?2");
    static const std::string upcomingQuery =
        tasksInContextQuery("tasks.user_id = ?1 AND tasks.completed = 0 AND tasks.due_date BETWEEN ?2 AND ?3");
    auto db = m_pool.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Read);
    DueTasks due;
    {
        auto overdue = db->statement(overdueQuery);
        overdue.bind(1, userId).bind(2, today.toString());
        due.overdue = readTasksInContext(overdue);
    }
    // Declared after the transaction, so it is destroyed, and thereby reset, before the
    // transaction ends.
    auto upcoming = db->statement(upcomingQuery);
    upcoming.bind(1, userId).bind(2, today.toString()).bind(3, lastUpcomingDay.toString());
    due.upcoming = readTasksInContext(upcoming);
    return due;
}

std::vector<TaskInContext> SqliteDashboardStore::tasksDueBetween(std::int64_t userId, CalendarDate first,
                                                                 CalendarDate last)
{
    // Unlike dueTasks(), this keeps completed tasks. Both end days are included, and a first day
    // after the last gives an empty list.
    static const std::string query = tasksInContextQuery("tasks.user_id = ?1 AND tasks.due_date BETWEEN ?2 AND ?3");
    auto db = m_pool.acquire();
    auto rows = db->statement(query);
    rows.bind(1, userId).bind(2, first.toString()).bind(3, last.toString());
    return readTasksInContext(rows);
}

} // namespace plenora::server
