/*
 * Carries a checklist item between its database row, the parameters of a statement and its JSON
 * object, using the same names in both directions. Row errors stay in the RowReader, while JSON
 * errors come back as the result.
 */
#include "data/models/subtask.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"

#include <nlohmann/json.hpp>

Subtask Subtask::fromRow(RowReader& row)
{
    Subtask subtask;
    subtask.id = row.integer("id");
    subtask.taskId = row.integer("taskId");
    subtask.title = row.text("title");
    subtask.isCompleted = row.boolean("isCompleted");
    subtask.position = row.integer("position");
    return subtask;
}

void Subtask::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindInteger("taskId", taskId);
    statement.bindText("title", title);
    statement.bindBoolean("isCompleted", isCompleted);
    statement.bindInteger("position", position);
}

Result<Subtask> Subtask::fromJson(const nlohmann::ordered_json& json)
{
    JsonObjectReader reader(json, QStringLiteral("Subtask"));
    Subtask subtask;
    // Only the id may be missing or null. No default is given for the other members, so an object
    // without a position, for instance, is refused rather than placed at 0.
    subtask.id = reader.optionalInteger("id");
    subtask.taskId = reader.requiredInteger("taskId");
    subtask.title = reader.requiredText("title");
    subtask.isCompleted = reader.requiredBoolean("isCompleted");
    subtask.position = reader.requiredInteger("position");
    if (reader.error())
        return *reader.error();
    return subtask;
}

nlohmann::ordered_json Subtask::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The id member is written even when absent, as null, so every object has the same five
    // members.
    json["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    json["taskId"] = taskId;
    json["title"] = title.toStdString();
    json["isCompleted"] = isCompleted;
    json["position"] = position;
    return json;
}
