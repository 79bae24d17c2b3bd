#pragma once

#include "core/result.h"
#include "services/hierarchy_item.h"
#include "services/json_members.h"

#include <QList>

#include <optional>

// Reads one item. With `withChildren` its children are read too (each with its own count but
// without grandchildren); otherwise only counted. Anything but an object reads as an item
// that sent nothing.
HierarchyItem readHierarchyItem(const Json& json, HierarchyLevel level, bool withChildren);

// The `projects` array of a getProjects reply's `data` (nullptr: none; empty when absent),
// children counted only.
QList<HierarchyItem> readProjectList(const Json* data);
// The first `count` projects of a getProjects reply's `data` (empty when absent), children
// counted only; an error when `projects` is not an array or one of those elements is not an
// object.
Result<QList<HierarchyItem>> readLeadingProjects(const Json* data, int count);
// The item of a getProject/getAction/getSubAction reply's `data` with its children, or nothing.
std::optional<HierarchyItem> readHierarchyReply(const Json* data, HierarchyLevel level);
