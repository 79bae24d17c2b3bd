/*
 * Turns the JSON objects of server replies into HierarchyItem values. The list and reply readers
 * pick a member out of the optional `data` object and hand each element to readHierarchyItem,
 * which asks childrenKey and childLevel where the children are and what level they have. Nothing
 * here keeps state, and only readLeadingProjects reports malformed data; the other readers fall
 * back to defaults, an empty list or nothing.
 */
#include "services/hierarchy_item.h"

#include "services/json_members.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// A number with a fraction also gives 0, because toInt() falls back to its default for it: 40
// reads as 40, while 40.5 and "40" both read as 0.
int integerOr0(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isDouble() ? value.toInt() : 0;
}

} // namespace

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

// A task has no level below it, so it maps to itself.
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

HierarchyItem readHierarchyItem(const QJsonObject& json, HierarchyLevel level, bool withChildren)
{
    HierarchyItem item;
    item.level = level;
    const QJsonValue id = json.value(QLatin1StringView("id"));
    item.id = id.isDouble() ? static_cast<qint64>(id.toDouble()) : 0;
    item.name = optionalText(json, QLatin1StringView("name"));
    item.description = optionalText(json, QLatin1StringView("description"));
    item.color = optionalText(json, QLatin1StringView("color"));
    // Assigned only when the member is a string, so that the default "pending" survives an absent
    // or mistyped status.
    if (auto status = optionalText(json, QLatin1StringView("status")))
        item.status = *status;
    item.progress = integerOr0(json, QLatin1StringView("progress"));
    if (level == HierarchyLevel::Project) {
        item.type = optionalText(json, QLatin1StringView("type"));
        item.createdAt = optionalText(json, QLatin1StringView("created_at")).value_or(QString());
        item.estimatedEndDate = optionalText(json, QLatin1StringView("estimated_end_date"));
    }
    // Tasks leave here, before childrenKey could be asked for a member they do not have.
    if (level == HierarchyLevel::Task) {
        item.dueDate = optionalText(json, QLatin1StringView("due_date"));
        return item;
    }
    const QJsonValue children = json.value(QLatin1StringView(childrenKey(level)));
    if (!children.isArray())
        return item;
    const QJsonArray array = children.toArray();
    // Counts the elements whatever their type, so it equals children.size() when the children are
    // read too.
    item.childCount = static_cast<int>(array.size());
    if (withChildren) {
        item.children.reserve(array.size());
        // Passing false stops the recursion one level down: a project with 2 actions of 3
        // sub-actions each gets childCount 2 and two children, each with childCount 3 and an empty
        // list.
        for (const QJsonValue& child : array)
            item.children.append(readHierarchyItem(child.toObject(), childLevel(level), false));
    }
    return item;
}

QList<HierarchyItem> readProjectList(const std::optional<QJsonObject>& data)
{
    QList<HierarchyItem> projects;
    if (!data)
        return projects;
    const QJsonValue array = data->value(QLatin1StringView("projects"));
    if (!array.isArray())
        return projects;
    const QJsonArray items = array.toArray();
    projects.reserve(items.size());
    // An element that is not an object becomes an empty one here, and so an item with id 0 and no
    // name.
    for (const QJsonValue& item : items)
        projects.append(readHierarchyItem(item.toObject(), HierarchyLevel::Project, false));
    return projects;
}

Result<QList<HierarchyItem>> readLeadingProjects(const std::optional<QJsonObject>& data, int count)
{
    using Read = Result<QList<HierarchyItem>>;
    QList<HierarchyItem> projects;
    if (!data)
        return projects;
    const QJsonValue array = data->value(QLatin1StringView("projects"));
    if (isAbsent(array))
        return projects;
    if (!array.isArray())
        return Read::failure(wrongTypeMessage("projects", "un tableau"));
    const QJsonArray items = array.toArray();
    // Only the elements asked for are checked. With count 3 and five elements, a string in fourth
    // place goes unnoticed, but one in second place fails the whole call. A count of 0 or less
    // gives an empty list.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, items.size()); ++i) {
        if (!items.at(i).isObject())
            return Read::failure(wrongTypeMessage("projects", "un tableau d'objets"));
        projects.append(readHierarchyItem(items.at(i).toObject(), HierarchyLevel::Project, false));
    }
    return projects;
}

std::optional<HierarchyItem> readHierarchyReply(const std::optional<QJsonObject>& data, HierarchyLevel level)
{
    if (!data)
        return std::nullopt;
    const QJsonValue item = data->value(QLatin1StringView(itemKey(level)));
    if (!item.isObject())
        return std::nullopt;
    return readHierarchyItem(item.toObject(), level, true);
}
