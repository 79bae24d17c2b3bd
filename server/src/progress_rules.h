#pragma once

#include "store_records.h"

#include <cstdint>

// How far along an item is. A task is completed or not. Above it, progress is the whole
// percentage (rounded down) of the completed tasks beneath the item, 0 with none; the
// status is "completed" for a completed item, "in_progress" when something beneath it is
// completed, "pending" otherwise. A project has no completion of its own: it is completed
// when it has actions and all of them are.
namespace plenora::server::progress_rules {

int percent(std::int64_t done, std::int64_t total);

const char* taskStatus(const TaskRecord& task);
const char* subActionStatus(const SubActionRecord& subAction);
const char* actionStatus(const ActionRecord& action);
const char* projectStatus(const ProjectRecord& project);
// The triggers that keep each user's count of completed projects say the same in SQL
// (migration 8 of each engine's schema).
bool projectCompleted(const ProjectRecord& project);

} // namespace plenora::server::progress_rules
