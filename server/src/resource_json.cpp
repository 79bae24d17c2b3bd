#include "resource_json.h"

#include "progress_rules.h"

#include <type_traits>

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

// The end of a project, action or sub-action: its task counts, its times, then its children
// under `key` while levels are left (tasks, which have none, take no levels).
template <typename Record, typename Children>
void writeCountsAndChildren(JsonWriter& out, const Record& record, const char* key, const Children& children,
                            int levels)
{
    out.member("tasks_count", record.taskCount);
    out.member("completed_tasks_count", record.doneTaskCount);
    out.member("created_at", record.createdAt);
    out.member("updated_at", record.updatedAt);
    if (levels > 0) {
        out.key(key);
        out.beginArray();
        for (const auto& child : children) {
            if constexpr (std::is_same_v<std::decay_t<decltype(child)>, TaskRecord>)
                write(out, child);
            else
                write(out, child, levels - 1);
        }
        out.endArray();
    }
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
    out.beginObject();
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
    writeCountsAndChildren(out, project, "actions", project.actions, levels);
    out.endObject();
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
    writeCountsAndChildren(out, action, "sub_actions", action.subActions, levels);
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
    writeCountsAndChildren(out, subAction, "tasks", subAction.tasks, levels);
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
