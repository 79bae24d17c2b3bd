#pragma once

#include "json_writer.h"
#include "store_records.h"

#include <nlohmann/json.hpp>

// The JSON shapes of the resources, members in a fixed order. `levels` is how many levels
// of children are nested (0: none, 1: the direct children, 2: their children too).
namespace plenora::server::resource_json {

using Json = nlohmann::ordered_json;

// Each resource straight as text, for long replies.
void write(JsonWriter& out, const User& user);
void write(JsonWriter& out, const ProjectRecord& project, int levels);
void write(JsonWriter& out, const ActionRecord& action, int levels);
void write(JsonWriter& out, const SubActionRecord& subAction, int levels);
void write(JsonWriter& out, const TaskRecord& task);
// A project's object up to its array of actions, left open for actions written one by one
// (levels 0); endArray() and endObject() close them.
void beginWithActions(JsonWriter& out, const ProjectRecord& project);

// The same as documents, for replies that are built on.
Json user(const User& user);
Json project(const ProjectRecord& project, int levels);
Json action(const ActionRecord& action, int levels);
Json subAction(const SubActionRecord& subAction, int levels);
Json task(const TaskRecord& task);
// A task with its sub-action, that sub-action's action and that action's project.
Json taskInContext(const TaskInContext& task);
Json dashboardStats(const DashboardCounts& counts);

} // namespace plenora::server::resource_json
