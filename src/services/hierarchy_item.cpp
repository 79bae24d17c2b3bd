/*
 * Maps each level to the one beneath it, with Task as the fixed bottom of the descent.
 */
#include "services/hierarchy_item.h"

HierarchyLevel childLevel(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::Project: return HierarchyLevel::Action;
    case HierarchyLevel::Action: return HierarchyLevel::SubAction;
    case HierarchyLevel::SubAction:
    case HierarchyLevel::Task: return HierarchyLevel::Task;
    }
    return HierarchyLevel::Task;
}
