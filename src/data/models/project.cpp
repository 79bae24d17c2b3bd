/*
 * Carries a project between its database row, the parameters of a statement and its JSON object.
 * Row reading is strict about NULL and leaves errors in the RowReader, while JSON reading fills
 * missing members with defaults and returns the first type error as its result.
 */
#include "data/models/project.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"
#include "data/models/model_defaults.h"

#include <nlohmann/json.hpp>

Project Project::fromRow(RowReader& row)
{
    Project project;
    // A stored row must have an id, although the field is optional for projects not stored yet.
    project.id = row.integer("id");
    project.name = row.text("name");
    project.description = row.text("description");
    project.color = row.integer("color");
    project.createdAt = row.integer("createdAt");
    project.updatedAt = row.integer("updatedAt");
    return project;
}

void Project::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindText("name", name);
    statement.bindText("description", description);
    statement.bindInteger("color", color);
    statement.bindInteger("createdAt", createdAt);
    statement.bindInteger("updatedAt", updatedAt);
}

Result<Project> Project::fromJson(const nlohmann::ordered_json& json, qint64 nowMs)
{
    JsonObjectReader reader(json, QStringLiteral("Project"));
    Project project;
    project.id = reader.optionalInteger("id");
    // A missing name gives an empty text, not an error. Only a member of the wrong JSON type, such
    // as a number here, makes the conversion fail.
    project.name = reader.text("name", QString());
    project.description = reader.text("description", QString());
    project.color = reader.integer("color", ModelDefaults::kColor);
    project.createdAt = reader.integer("createdAt", nowMs);
    project.updatedAt = reader.integer("updatedAt", nowMs);
    if (reader.error())
        return *reader.error();
    return project;
}

nlohmann::ordered_json Project::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // An unstored project writes null, which optionalInteger turns back into an absent id.
    json["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    json["name"] = name.toStdString();
    json["description"] = description.toStdString();
    json["color"] = color;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    return json;
}
