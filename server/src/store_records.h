#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records that the store reads and writes. Counters come with every container so that
// progress and status can be computed without loading what lies beneath it.
namespace plenora::server {

struct User {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    // Changes with every write to the user's projects and what lies beneath them: a reply
    // computed at one revision holds for as long as the revision stays the same.
    std::int64_t dataRevision = 0;
};

struct UserCredentials {
    User user;
    std::string passwordHash;
};

struct NewUser {
    std::string name;
    std::string email;
    std::string passwordHash;
};

struct TaskRecord {
    std::int64_t id = 0;
    std::int64_t subActionId = 0;
    std::string name;
    std::optional<std::string> description;
    std::string color;
    std::optional<std::string> dueDate;
    bool completed = false;
    std::string createdAt;
    std::string updatedAt;
};

struct SubActionRecord {
    std::int64_t id = 0;
    std::int64_t actionId = 0;
    std::string name;
    std::optional<std::string> description;
    std::string color;
    bool completed = false;
    std::int64_t taskCount = 0;
    std::int64_t doneTaskCount = 0;
    std::string createdAt;
    std::string updatedAt;
    std::vector<TaskRecord> tasks;
};

struct ActionRecord {
    std::int64_t id = 0;
    std::int64_t projectId = 0;
    std::string name;
    std::optional<std::string> description;
    std::string color;
    bool completed = false;
    std::int64_t subActionCount = 0;
    std::int64_t doneSubActionCount = 0;
    std::int64_t taskCount = 0;
    std::int64_t doneTaskCount = 0;
    std::string createdAt;
    std::string updatedAt;
    std::vector<SubActionRecord> subActions;
};

struct ProjectRecord {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> description;
    std::string type;
    std::string color;
    std::optional<std::string> estimatedEndDate;
    std::int64_t actionCount = 0;
    std::int64_t doneActionCount = 0;
    std::int64_t doneSubActionCount = 0;
    std::int64_t taskCount = 0;
    std::int64_t doneTaskCount = 0;
    std::string createdAt;
    std::string updatedAt;
    std::vector<ActionRecord> actions;
};

// What a create or a partial update writes: an absent member is left as it is (or takes
// its default on creation); an empty description or date clears the stored one.
struct ProjectFields {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> type;
    std::optional<std::string> color;
    std::optional<std::string> estimatedEndDate;
};

// The same for actions, sub-actions and tasks; only tasks have a due date.
struct ItemFields {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> color;
    std::optional<std::string> dueDate;
};

// The name and colour of an ancestor, shown beside a task outside its own page.
struct ItemLabel {
    std::int64_t id = 0;
    std::string name;
    std::string color;
};

struct TaskInContext {
    TaskRecord task;
    ItemLabel subAction;
    ItemLabel action;
    ItemLabel project;
};

struct DashboardCounts {
    std::int64_t totalProjects = 0;
    std::int64_t completedProjects = 0;
    std::int64_t totalTasks = 0;
    std::int64_t completedTasks = 0;
    std::int64_t pendingTasks = 0;
    std::int64_t overdueTasks = 0;
};

struct DueTasks {
    std::vector<TaskInContext> overdue;
    std::vector<TaskInContext> upcoming;
};

} // namespace plenora::server
