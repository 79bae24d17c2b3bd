/*
 * Turns each kind of change to the hierarchy into one value that holds the replica's edit, the
 * JSON request body and a label. The factories fill a ReplicaEdit and pass it to fromEdit, which
 * derives the body from that same edit, so the local and the sent form carry the same field
 * values. Ids stay out of the body: they reach the server only through path(), which takes the
 * target id as an argument when the route is needed.
 */
#include "services/hierarchy_write.h"

#include "services/json_members.h"

namespace {

using Kind = ReplicaEdit::Kind;

// Indexed by the numeric level, so the order matters: the entry before a level's own is its parent
// collection, which path() relies on for creations.
const char* const kCollections[] = {"projects", "actions", "sub-actions", "tasks"};

// An unset value leaves its key out of the body altogether, while a value that is set but empty is
// still sent as an empty string.
void putIfGiven(Json& body, const char* key, const std::optional<QString>& value)
{
    if (value)
        body[key] = value->toStdString();
}

std::optional<QString> dayText(const std::optional<QDate>& date)
{
    return date ? std::optional<QString>(date->toString(QStringLiteral("yyyy-MM-dd"))) : std::nullopt;
}

// Compact output. The replace handler substitutes invalid UTF-8 in a string, where the default
// handler would throw.
QByteArray jsonText(const Json& body)
{
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Deletions, completions and reopenings carry no fields, so their body is the empty object "{}".
HierarchyWrite fromEdit(const ReplicaEdit& edit, const QString& label)
{
    Json body = Json::object();
    if (edit.kind == Kind::Create || edit.kind == Kind::Update) {
        putIfGiven(body, "name", edit.name);
        putIfGiven(body, "type", edit.type);
        putIfGiven(body, "description", edit.description);
        putIfGiven(body, "color", edit.color);
        putIfGiven(body, "estimated_end_date", edit.estimatedEndDate);
        putIfGiven(body, "due_date", edit.dueDate);
    }
    return {edit, jsonText(body), label};
}

// Creations pass 0 as the id, since the item has none yet; the other kinds pass the id of the item
// they act on.
ReplicaEdit change(Kind kind, HierarchyLevel level, qint64 id)
{
    ReplicaEdit edit;
    edit.kind = kind;
    edit.level = static_cast<int>(level);
    edit.id = id;
    return edit;
}

} // namespace

HierarchyWrite HierarchyWrite::createProject(const NewProject& project)
{
    ReplicaEdit edit = change(Kind::Create, HierarchyLevel::Project, 0);
    edit.name = project.name;
    edit.type = project.type;
    edit.description = project.description;
    edit.color = project.color;
    edit.estimatedEndDate = dayText(project.estimatedEndDate);
    return fromEdit(edit, project.name);
}

HierarchyWrite HierarchyWrite::updateProject(qint64 id, const ProjectChanges& changes, const QString& label)
{
    ReplicaEdit edit = change(Kind::Update, HierarchyLevel::Project, id);
    edit.name = changes.name;
    edit.type = changes.type;
    edit.description = changes.description;
    edit.color = changes.color;
    edit.estimatedEndDate = dayText(changes.estimatedEndDate);
    // A rename is listed under its new name; when the name is not part of the changes, the
    // caller's label is used.
    return fromEdit(edit, changes.name.value_or(label));
}

HierarchyWrite HierarchyWrite::createItem(HierarchyLevel level, qint64 parentId, const NewItem& item)
{
    ReplicaEdit edit = change(Kind::Create, level, 0);
    edit.parentId = parentId;
    edit.name = item.name;
    edit.description = item.description;
    edit.color = item.color;
    return fromEdit(edit, item.name);
}

HierarchyWrite HierarchyWrite::updateItem(HierarchyLevel level, qint64 id, const ItemChanges& changes,
                                          const QString& label)
{
    ReplicaEdit edit = change(Kind::Update, level, id);
    edit.name = changes.name;
    edit.description = changes.description;
    edit.color = changes.color;
    return fromEdit(edit, changes.name.value_or(label));
}

HierarchyWrite HierarchyWrite::createTask(qint64 subActionId, const NewTask& task)
{
    ReplicaEdit edit = change(Kind::Create, HierarchyLevel::Task, 0);
    edit.parentId = subActionId;
    edit.name = task.name;
    edit.description = task.description;
    edit.dueDate = dayText(task.dueDate);
    edit.color = task.color;
    return fromEdit(edit, task.name);
}

HierarchyWrite HierarchyWrite::updateTask(qint64 id, const TaskChanges& changes, const QString& label)
{
    ReplicaEdit edit = change(Kind::Update, HierarchyLevel::Task, id);
    edit.name = changes.name;
    edit.description = changes.description;
    edit.dueDate = dayText(changes.dueDate);
    edit.color = changes.color;
    return fromEdit(edit, changes.name.value_or(label));
}

HierarchyWrite HierarchyWrite::remove(HierarchyLevel level, qint64 id, const QString& label)
{
    return fromEdit(change(Kind::Delete, level, id), label);
}

HierarchyWrite HierarchyWrite::complete(HierarchyLevel level, qint64 id, const QString& label)
{
    return fromEdit(change(Kind::Complete, level, id), label);
}

HierarchyWrite HierarchyWrite::reopen(HierarchyLevel level, qint64 id, const QString& label)
{
    return fromEdit(change(Kind::Reopen, level, id), label);
}

QString HierarchyWrite::method(Kind kind)
{
    switch (kind) {
    case Kind::Create:
    case Kind::Complete:
    case Kind::Reopen: return QStringLiteral("POST");
    case Kind::Update: return QStringLiteral("PUT");
    case Kind::Delete: return QStringLiteral("DELETE");
    }
    // Reached only by a value that matches none of the cases above.
    return QStringLiteral("POST");
}

QString HierarchyWrite::path(Kind kind, int level, qint64 targetId)
{
    // Keeps the index inside the four collections: a level of 7 is treated as 3, and -1 as 0.
    const int at = std::clamp(level, 0, 3);
    if (kind == Kind::Create) {
        // A project has no parent, so targetId is ignored here; returning now also keeps at - 1
        // below from becoming -1.
        if (at == 0)
            return QStringLiteral("/projects");
        // Creating at level 3 under parent 12 gives "/sub-actions/12/tasks".
        return QStringLiteral("/%1/%2/%3")
            .arg(QLatin1String(kCollections[at - 1]))
            .arg(targetId)
            .arg(QLatin1String(kCollections[at]));
    }
    const QString item = QStringLiteral("/%1/%2").arg(QLatin1String(kCollections[at])).arg(targetId);
    if (kind == Kind::Complete)
        return item + QStringLiteral("/complete");
    if (kind == Kind::Reopen)
        return item + QStringLiteral("/uncomplete");
    // Updates and deletions share the plain item path, such as "/tasks/7", and differ only by
    // method().
    return item;
}
