#include "progress_rules.h"

namespace plenora::server::progress_rules {

namespace {

constexpr const char* pending = "pending";
constexpr const char* inProgress = "in_progress";
constexpr const char* completed = "completed";

} // namespace

int percent(std::int64_t done, std::int64_t total)
{
    return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

const char* taskStatus(const TaskRecord& task)
{
    return task.completed ? completed : pending;
}

const char* subActionStatus(const SubActionRecord& subAction)
{
    if (subAction.completed)
        return completed;
    return subAction.doneTaskCount > 0 ? inProgress : pending;
}

const char* actionStatus(const ActionRecord& action)
{
    if (action.completed)
        return completed;
    return action.doneTaskCount + action.doneSubActionCount > 0 ? inProgress : pending;
}

bool projectCompleted(const ProjectRecord& project)
{
    return project.actionCount > 0 && project.doneActionCount == project.actionCount;
}

const char* projectStatus(const ProjectRecord& project)
{
    if (projectCompleted(project))
        return completed;
    return project.doneTaskCount + project.doneSubActionCount + project.doneActionCount > 0 ? inProgress : pending;
}

} // namespace plenora::server::progress_rules
