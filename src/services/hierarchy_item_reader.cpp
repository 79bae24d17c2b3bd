/*
 * Turns parsed JSON into HierarchyItem values without failing on single members, which fall back
 * to defaults. readHierarchyReply() finds the item under its level's key and hands it to
 * readHierarchyItem(), which goes down one level at most to read the children.
 */
#include "services/hierarchy_item_reader.h"

#include <limits>

namespace {

// The member that lists an item's children: "actions", "sub_actions", "tasks", or nothing
// for a task.
const char* childrenKey(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::Project: return "actions";
    case HierarchyLevel::Action: return "sub_actions";
    case HierarchyLevel::SubAction: return "tasks";
    case HierarchyLevel::Task: return "";
    }
    return "";
}

// The member of `data` that holds one item of that level: "project", "action", "sub_action".
const char* itemKey(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::Project: return "project";
    case HierarchyLevel::Action: return "action";
    case HierarchyLevel::SubAction: return "sub_action";
    case HierarchyLevel::Task: return "task";
    }
    return "";
}

// A whole number within the range of an int (a percentage), else 0.
int intOr0(const Json* value)
{
    if (!value || !isJsonInteger(*value))
        return 0;
    // The range is tested in 64 bits before the narrowing cast, so 3000000000 reads as 0 and not
    // as a wrapped negative number.
    const qint64 number = truncatedOr0(value);
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : 0;
}

} // namespace

HierarchyItem readHierarchyItem(const Json& json, HierarchyLevel level, bool withChildren)
{
    HierarchyItem item;
    item.level = level;
    item.id = truncatedOr0(presentMember(json, "id"));
    item.name = optionalText(json, "name");
    item.description = optionalText(json, "description");
    item.color = optionalText(json, "color");
    // Assigned only when sent, so that the struct's "pending" otherwise stays.
    if (auto status = optionalText(json, "status"))
        item.status = *status;
    item.progress = intOr0(presentMember(json, "progress"));
    if (level == HierarchyLevel::Project) {
        item.type = optionalText(json, "type");
        item.createdAt = optionalText(json, "created_at").value_or(QString());
        item.estimatedEndDate = optionalText(json, "estimated_end_date");
    }
    // A task ends here: its counters and childCount stay 0, and the empty key that childrenKey()
    // has for it is not looked up.
    if (level == HierarchyLevel::Task) {
        item.dueDate = optionalText(json, "due_date");
        return item;
    }
    item.taskCount = truncatedOr0(presentMember(json, "tasks_count"));
    item.doneTaskCount = truncatedOr0(presentMember(json, "completed_tasks_count"));
    item.doneSubActionCount = truncatedOr0(presentMember(json, "completed_sub_actions_count"));
    item.doneActionCount = truncatedOr0(presentMember(json, "completed_actions_count"));
    const Json* children = presentMember(json, childrenKey(level));
    if (!children || !children->is_array())
        return item;
    // Counted whether or not the children are read: three listed actions give 3 even when
    // `children` stays empty.
    item.childCount = static_cast<int>(children->size());
    if (withChildren) {
        item.children.reserve(item.childCount);
        for (const Json& child : *children)
            item.children.append(readHierarchyItem(child, childLevel(level), false));
    }
    return item;
}

std::optional<HierarchyItem> readHierarchyReply(const Json* data, HierarchyLevel level)
{
    const Json* item = presentMember(data, itemKey(level));
    // Nothing is returned only when the object itself is missing; an empty object still gives an
    // item, with id 0.
    if (!item || !item->is_object())
        return std::nullopt;
    return readHierarchyItem(*item, level, true);
}
