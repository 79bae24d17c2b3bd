/*
 * Answers the dashboard's questions: how many projects and tasks a user has, and which tasks fall
 * due when. The task lists share one query builder and one row reader, both driven by
 * contextLabels, so that the columns selected and the columns read stay in step. Methods needing
 * two statements run them inside one Pool::read; the single-statement one just acquires a
 * connection.
 */
#pragma once

#include "dashboard_store.h"
#include "hierarchy_levels.h"
#include "record_columns.h"
#include "sql_column_list.h"

namespace plenora::server {

namespace sql_dashboard {

// The ancestors shown beside a task, in the order their label columns follow the task's.
struct ContextLabel {
    const char* table;
    const char* idColumn;
    // Where readTasksInContext puts the label read from this table.
    ItemLabel TaskInContext::*member;
};

// Both the query builder and the row reader walk this array, so its order can change freely but
// only here; an entry added here is joined, selected and read with no other change.
inline constexpr ContextLabel contextLabels[] = {
    {SubActionLevel::table, SubActionLevel::idColumn, &TaskInContext::subAction},
    {ActionLevel::table, ActionLevel::idColumn, &TaskInContext::action},
    {ProjectLevel::table, ProjectLevel::idColumn, &TaskInContext::project},
};

// The tasks that `condition` (on the tasks table, ?1 the owner, ?2 and ?3 dates) picks,
// with their ancestors, by due date.
inline std::string tasksInContextQuery(const char* condition)
{
    std::string select = "SELECT " + sqlColumnList(TaskLevel::table, TaskLevel::columns);
    std::string from = std::string(" FROM ") + TaskLevel::table;
    for (const auto& label : contextLabels) {
        select.append(", ").append(sqlColumnList(label.table, labelColumns));
        // Each ancestor is joined straight from the id in the task's own row, not through the
        // level between. These are inner joins, so a task whose ancestor row is not found would be
        // left out of the list.
        from.append(" JOIN ").append(label.table).append(" ON ").append(label.table).append(".id = ");
        from.append(TaskLevel::table).append(".").append(label.idColumn);
    }
    // The condition becomes part of the statement's text, so values belong in its parameters. The
    // id settles the order of tasks due the same day.
    return select + from + " WHERE " + condition + " ORDER BY tasks.due_date, tasks.id";
}

template <typename Statement>
std::vector<TaskInContext> readTasksInContext(Statement& query)
{
    std::vector<TaskInContext> tasks;
    while (query.step()) {
        TaskInContext task;
        task.task = readRecord(query, TaskLevel::columns);
        // Labels begin right after the task's columns: with 10 task columns and 2 label columns,
        // the three labels would start at 10, 12 and 14.
        int first = static_cast<int>(TaskLevel::columns.size());
        for (const auto& label : contextLabels) {
            task.*label.member = readRecord(query, labelColumns, first);
            first += static_cast<int>(labelColumns.size());
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace sql_dashboard

// The dashboard's counts and the tasks by due date in the database of Pool.
template <typename Pool>
class SqlDashboardStore : public DashboardStore {
public:
    explicit SqlDashboardStore(Pool& pool) : m_pool(pool) {}

    DashboardCounts counts(std::int64_t userId, CalendarDate today) override
    {
        // The counts kept with the data, and the open tasks due before today from their counts
        // by due date (a few rows per past day that has some): neither reads the user's
        // projects or tasks.
        constexpr int projectsColumn = 0;
        constexpr int completedProjectsColumn = 1;
        constexpr int tasksColumn = 2;
        constexpr int completedTasksColumn = 3;
        constexpr int countColumn = 0;
        return m_pool.read([&](auto& db) {
            DashboardCounts counts;
            {
                auto kept = db.statement(Pool::userDataCounts);
                kept.bind(1, userId);
                // Without a row for the user, the counts keep their initial values.
                if (kept.step()) {
                    counts.totalProjects = kept.integer(projectsColumn);
                    counts.completedProjects = kept.integer(completedProjectsColumn);
                    counts.totalTasks = kept.integer(tasksColumn);
                    counts.completedTasks = kept.integer(completedTasksColumn);
                    // Derived rather than stored: 12 tasks with 5 completed leave 5 + 7, so 7
                    // pending.
                    counts.pendingTasks = counts.totalTasks - counts.completedTasks;
                }
            }
            // A sum over no rows is NULL, which COALESCE turns into 0. The cast matters on
            // PostgreSQL, where summing BIGINT values gives NUMERIC.
            auto overdue = db.statement("SELECT CAST(COALESCE(sum(open_count), 0) AS BIGINT) FROM open_task_days "
                                        "WHERE user_id = ?1 AND due_date < ?2");
            overdue.bind(1, userId).bind(2, today.toString());
            // An aggregate without GROUP BY yields exactly one row even when nothing matches, so
            // there is no "no row" case to handle.
            overdue.step();
            counts.overdueTasks = overdue.integer(countColumn);
            return counts;
        });
    }

    DueTasks dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay) override
    {
        // The two conditions meet without overlapping. With today the 10th and the last day the
        // 17th, an open task due the 9th is overdue, those due from the 10th to the 17th are
        // upcoming, and one due the 18th is in neither list.
        static const std::string overdueQuery = sql_dashboard::tasksInContextQuery(
            "tasks.user_id = ?1 AND tasks.completed = 0 AND tasks.due_date < ?2");
        static const std::string upcomingQuery = sql_dashboard::tasksInContextQuery(
            "tasks.user_id = ?1 AND tasks.completed = 0 AND tasks.due_date BETWEEN ?2 AND ?3");
        return m_pool.read([&](auto& db) {
            DueTasks due;
            {
                // The block ends this statement's life before the next one is made on the same
                // connection.
                auto overdue = db.statement(overdueQuery);
                overdue.bind(1, userId).bind(2, today.toString());
                due.overdue = sql_dashboard::readTasksInContext(overdue);
            }
            auto upcoming = db.statement(upcomingQuery);
            upcoming.bind(1, userId).bind(2, today.toString()).bind(3, lastUpcomingDay.toString());
            due.upcoming = sql_dashboard::readTasksInContext(upcoming);
            return due;
        });
    }

    std::vector<TaskInContext> tasksDueBetween(std::int64_t userId, CalendarDate first, CalendarDate last) override
    {
        // Unlike dueTasks, this keeps completed tasks too. Both end days are included, and a first
        // day after the last matches nothing.
        static const std::string query =
            sql_dashboard::tasksInContextQuery("tasks.user_id = ?1 AND tasks.due_date BETWEEN ?2 AND ?3");
        auto db = m_pool.acquire();
        auto rows = db->statement(query);
        rows.bind(1, userId).bind(2, first.toString()).bind(3, last.toString());
        return sql_dashboard::readTasksInContext(rows);
    }

private:
    // Held by reference, so the pool must outlive the store.
    Pool& m_pool;
};

} // namespace plenora::server
