#include "resource_json.h"

#include "progress_rules.h"

namespace plenora::server::resource_json {

namespace {

Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json label(const ItemLabel& item)
{
    Json json = Json::object();
    json["id"] = item.id;
    json["name"] = item.name;
    json["color"] = item.color;
    return json;
}

} // namespace

Json user(const User& user)
{
    Json json = Json::object();
    json["id"] = user.id;
    json["name"] = user.name;
    json["email"] = user.email;
    return json;
}

Json project(const ProjectRecord& project, int levels)
{
    Json json = Json::object();
    json["id"] = project.id;
    json["name"] = project.name;
    json["description"] = optionalText(project.description);
    json["type"] = project.type;
    json["color"] = project.color;
    json["status"] = progress_rules::projectStatus(project);
    json["progress"] = progress_rules::percent(project.doneTaskCount, project.taskCount);
    json["estimated_end_date"] = optionalText(project.estimatedEndDate);
    json["actions_count"] = project.actionCount;
    json["completed_actions_count"] = project.doneActionCount;
    json["completed_sub_actions_count"] = project.doneSubActionCount;
    json["tasks_count"] = project.taskCount;
    json["completed_tasks_count"] = project.doneTaskCount;
    json["created_at"] = project.createdAt;
    json["updated_at"] = project.updatedAt;
    if (levels > 0) {
        Json actions = Json::array();
        for (const auto& item : project.actions)
            actions.push_back(action(item, levels - 1));
        json["actions"] = std::move(actions);
    }
    return json;
}

Json action(const ActionRecord& action, int levels)
{
    Json json = Json::object();
    json["id"] = action.id;
    json["project_id"] = action.projectId;
    json["name"] = action.name;
    json["description"] = optionalText(action.description);
    json["color"] = action.color;
    json["status"] = progress_rules::actionStatus(action);
    json["progress"] = progress_rules::percent(action.doneTaskCount, action.taskCount);
    json["sub_actions_count"] = action.subActionCount;
    json["completed_sub_actions_count"] = action.doneSubActionCount;
    json["tasks_count"] = action.taskCount;
    json["completed_tasks_count"] = action.doneTaskCount;
    json["created_at"] = action.createdAt;
    json["updated_at"] = action.updatedAt;
    if (levels > 0) {
        Json subActions = Json::array();
        for (const auto& item : action.subActions)
            subActions.push_back(subAction(item, levels - 1));
        json["sub_actions"] = std::move(subActions);
    }
    return json;
}

Json subAction(const SubActionRecord& subAction, int levels)
{
    Json json = Json::object();
    json["id"] = subAction.id;
    json["action_id"] = subAction.actionId;
    json["name"] = subAction.name;
    json["description"] = optionalText(subAction.description);
    json["color"] = subAction.color;
    json["status"] = progress_rules::subActionStatus(subAction);
    json["progress"] = progress_rules::percent(subAction.doneTaskCount, subAction.taskCount);
    json["tasks_count"] = subAction.taskCount;
    json["completed_tasks_count"] = subAction.doneTaskCount;
    json["created_at"] = subAction.createdAt;
    json["updated_at"] = subAction.updatedAt;
    if (levels > 0) {
        Json tasks = Json::array();
        for (const auto& item : subAction.tasks)
            tasks.push_back(task(item));
        json["tasks"] = std::move(tasks);
    }
    return json;
}

Json task(const TaskRecord& task)
{
    Json json = Json::object();
    json["id"] = task.id;
    json["sub_action_id"] = task.subActionId;
    json["name"] = task.name;
    json["description"] = optionalText(task.description);
    json["color"] = task.color;
    json["status"] = progress_rules::taskStatus(task);
    json["due_date"] = optionalText(task.dueDate);
    json["created_at"] = task.createdAt;
    json["updated_at"] = task.updatedAt;
    return json;
}

Json taskInContext(const TaskInContext& item)
{
    Json project = label(item.project);
    Json action = label(item.action);
    action["project"] = std::move(project);
    Json subAction = label(item.subAction);
    subAction["action"] = std::move(action);
    Json json = task(item.task);
    json["sub_action"] = std::move(subAction);
    return json;
}

Json dashboardStats(const DashboardCounts& counts)
{
    Json json = Json::object();
    json["total_projects"] = counts.totalProjects;
    json["completed_projects"] = counts.completedProjects;
    json["total_tasks"] = counts.totalTasks;
    json["completed_tasks"] = counts.completedTasks;
    json["pending_tasks"] = counts.pendingTasks;
    json["overdue_tasks"] = counts.overdueTasks;
    return json;
}

} // namespace plenora::server::resource_json
