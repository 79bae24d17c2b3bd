#include "resource_json.h"

#include "progress_rules.h"

namespace plenora::server::resource_json {

namespace {

// The document of what `writing` writes, for replies that add to it.
template <typename Writing>
Json document(Writing&& writing)
{
    std::string text;
    JsonWriter out(text);
    writing(out);
    return Json::parse(text);
}

Json label(const ItemLabel& item)
{
    Json json = Json::object();
    json["id"] = item.id;
    json["name"] = item.name;
    json["color"] = item.color;
    return json;
}

// The members of a project, in its object, before its actions.
void writeMembers(JsonWriter& out, const ProjectRecord& project)
{
    out.member("id", project.id);
    out.member("name", project.name);
    out.member("description", project.description);
    out.member("type", project.type);
    out.member("color", project.color);
    out.member("status", progress_rules::projectStatus(project));
    out.member("progress", progress_rules::percent(project.doneTaskCount, project.taskCount));
    out.member("estimated_end_date", project.estimatedEndDate);
    out.member("actions_count", project.actionCount);
    out.member("completed_actions_count", project.doneActionCount);
    out.member("completed_sub_actions_count", project.doneSubActionCount);
    out.member("tasks_count", project.taskCount);
    out.member("completed_tasks_count", project.doneTaskCount);
    out.member("created_at", project.createdAt);
    out.member("updated_at", project.updatedAt);
}

} // namespace

void write(JsonWriter& out, const User& user)
{
    out.beginObject();
    out.member("id", user.id);
    out.member("name", user.name);
    out.member("email", user.email);
    out.endObject();
}

void write(JsonWriter& out, const ProjectRecord& project, int levels)
{
    if (levels <= 0) {
        out.beginObject();
        writeMembers(out, project);
        out.endObject();
        return;
    }
    beginWithActions(out, project);
    for (const auto& item : project.actions)
        write(out, item, levels - 1);
    out.endArray();
    out.endObject();
}

void beginWithActions(JsonWriter& out, const ProjectRecord& project)
{
    out.beginObject();
    writeMembers(out, project);
    out.key("actions");
    out.beginArray();
}

void write(JsonWriter& out, const ActionRecord& action, int levels)
{
    out.beginObject();
    out.member("id", action.id);
    out.member("project_id", action.projectId);
    out.member("name", action.name);
    out.member("description", action.description);
    out.member("color", action.color);
    out.member("status", progress_rules::actionStatus(action));
    out.member("progress", progress_rules::percent(action.doneTaskCount, action.taskCount));
    out.member("sub_actions_count", action.subActionCount);
    out.member("completed_sub_actions_count", action.doneSubActionCount);
    out.member("tasks_count", action.taskCount);
    out.member("completed_tasks_count", action.doneTaskCount);
    out.member("created_at", action.createdAt);
    out.member("updated_at", action.updatedAt);
    if (levels > 0) {
        out.key("sub_actions");
        out.beginArray();
        for (const auto& item : action.subActions)
            write(out, item, levels - 1);
        out.endArray();
    }
    out.endObject();
}

void write(JsonWriter& out, const SubActionRecord& subAction, int levels)
{
    out.beginObject();
    out.member("id", subAction.id);
    out.member("action_id", subAction.actionId);
    out.member("name", subAction.name);
    out.member("description", subAction.description);
    out.member("color", subAction.color);
    out.member("status", progress_rules::subActionStatus(subAction));
    out.member("progress", progress_rules::percent(subAction.doneTaskCount, subAction.taskCount));
    out.member("tasks_count", subAction.taskCount);
    out.member("completed_tasks_count", subAction.doneTaskCount);
    out.member("created_at", subAction.createdAt);
    out.member("updated_at", subAction.updatedAt);
    if (levels > 0) {
        out.key("tasks");
        out.beginArray();
        for (const auto& item : subAction.tasks)
            write(out, item);
        out.endArray();
    }
    out.endObject();
}

void write(JsonWriter& out, const TaskRecord& task)
{
    out.beginObject();
    out.member("id", task.id);
    out.member("sub_action_id", task.subActionId);
    out.member("name", task.name);
    out.member("description", task.description);
    out.member("color", task.color);
    out.member("status", progress_rules::taskStatus(task));
    out.member("due_date", task.dueDate);
    out.member("created_at", task.createdAt);
    out.member("updated_at", task.updatedAt);
    out.endObject();
}

Json user(const User& item)
{
    return document([&](JsonWriter& out) { write(out, item); });
}

Json project(const ProjectRecord& item, int levels)
{
    return document([&](JsonWriter& out) { write(out, item, levels); });
}

Json action(const ActionRecord& item, int levels)
{
    return document([&](JsonWriter& out) { write(out, item, levels); });
}

Json subAction(const SubActionRecord& item, int levels)
{
    return document([&](JsonWriter& out) { write(out, item, levels); });
}

Json task(const TaskRecord& item)
{
    return document([&](JsonWriter& out) { write(out, item); });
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
