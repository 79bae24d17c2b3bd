#pragma once

#include "calendar_date.h"
#include "store_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plenora::server {

// Everything the server keeps. Each call is one transaction: it happens whole or not at
// all. Every call that names an item also takes the id of the user asking, and answers as
// if the item did not exist when another user owns it. The store applies the hierarchy's
// rules (cascades, completion); the callers validate the values first.
class Store {
public:
    virtual ~Store() = default;

    // Accounts. createUser gives nothing when the e-mail is already registered.
    virtual std::optional<User> createUser(const NewUser& user) = 0;
    virtual std::optional<UserCredentials> credentialsByEmail(const std::string& email) = 0;
    virtual void addAccessToken(std::int64_t userId, const std::string& tokenHash) = 0;
    virtual std::optional<User> userByAccessToken(const std::string& tokenHash) = 0;

    // Projects, newest first, each with its actions.
    virtual std::vector<ProjectRecord> projects(std::int64_t userId) = 0;
    // A project with its actions and their sub-actions.
    virtual std::optional<ProjectRecord> project(std::int64_t userId, std::int64_t projectId) = 0;
    // fields.name is set.
    virtual ProjectRecord createProject(std::int64_t userId, const ProjectFields& fields) = 0;
    virtual std::optional<ProjectRecord> updateProject(std::int64_t userId, std::int64_t projectId,
                                                       const ProjectFields& fields) = 0;
    virtual bool deleteProject(std::int64_t userId, std::int64_t projectId) = 0;

    // An action with its sub-actions and their tasks.
    virtual std::optional<ActionRecord> action(std::int64_t userId, std::int64_t actionId) = 0;
    virtual std::optional<ActionRecord> createAction(std::int64_t userId, std::int64_t projectId,
                                                     const ItemFields& fields) = 0;
    virtual std::optional<ActionRecord> updateAction(std::int64_t userId, std::int64_t actionId,
                                                     const ItemFields& fields) = 0;
    virtual bool deleteAction(std::int64_t userId, std::int64_t actionId) = 0;
    virtual std::optional<ActionRecord> setActionCompleted(std::int64_t userId, std::int64_t actionId,
                                                           bool completed) = 0;

    // A sub-action with its tasks.
    virtual std::optional<SubActionRecord> subAction(std::int64_t userId, std::int64_t subActionId) = 0;
    virtual std::optional<SubActionRecord> createSubAction(std::int64_t userId, std::int64_t actionId,
                                                           const ItemFields& fields) = 0;
    virtual std::optional<SubActionRecord> updateSubAction(std::int64_t userId, std::int64_t subActionId,
                                                           const ItemFields& fields) = 0;
    virtual bool deleteSubAction(std::int64_t userId, std::int64_t subActionId) = 0;
    virtual std::optional<SubActionRecord> setSubActionCompleted(std::int64_t userId, std::int64_t subActionId,
                                                                 bool completed) = 0;

    virtual std::optional<TaskRecord> task(std::int64_t userId, std::int64_t taskId) = 0;
    virtual std::optional<TaskRecord> createTask(std::int64_t userId, std::int64_t subActionId,
                                                 const ItemFields& fields) = 0;
    virtual std::optional<TaskRecord> updateTask(std::int64_t userId, std::int64_t taskId,
                                                 const ItemFields& fields) = 0;
    virtual bool deleteTask(std::int64_t userId, std::int64_t taskId) = 0;
    virtual std::optional<TaskRecord> setTaskCompleted(std::int64_t userId, std::int64_t taskId,
                                                       bool completed) = 0;

    // Overdue: not completed and due before today.
    virtual DashboardCounts dashboardCounts(std::int64_t userId, CalendarDate today) = 0;
    // Tasks not completed: due before today, and due from today to lastUpcomingDay; by date.
    virtual DueTasks dueTasks(std::int64_t userId, CalendarDate today, CalendarDate lastUpcomingDay) = 0;
    // Every task due from first to last inclusive, by date.
    virtual std::vector<TaskInContext> tasksDueBetween(std::int64_t userId, CalendarDate first,
                                                       CalendarDate last) = 0;
};

} // namespace plenora::server
