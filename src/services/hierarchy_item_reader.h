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

// The item of a getProject/getAction/getSubAction reply's `data` with its children, or nothing.
std::optional<HierarchyItem> readHierarchyReply(const Json* data, HierarchyLevel level);
