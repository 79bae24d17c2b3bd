/*
 * Carries a section between its database row, the parameters of a statement and its JSON object,
 * and tells from its name whether it holds finished tasks. JSON reading is lenient about missing
 * members but not about wrong types, and row errors stay in the RowReader for the caller.
 */
#include "data/models/section.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"
#include "data/models/model_defaults.h"

#include <nlohmann/json.hpp>

Section Section::fromRow(RowReader& row)
{
    Section section;
    section.id = row.integer("id");
    section.projectId = row.integer("projectId");
    section.name = row.text("name");
    section.color = row.integer("color");
    section.icon = row.text("icon");
    section.position = row.integer("position");
    return section;
}

void Section::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindInteger("projectId", projectId);
    statement.bindText("name", name);
    statement.bindInteger("color", color);
    statement.bindText("icon", icon);
    statement.bindInteger("position", position);
}

Result<Section> Section::fromJson(const nlohmann::ordered_json& json)
{
    JsonObjectReader reader(json, QStringLiteral("Section"));
    Section section;
    section.id = reader.optionalInteger("id");
    // A section without a project is accepted here with projectId 0, so the link has to be checked
    // by whoever needs it.
    section.projectId = reader.integer("projectId", 0);
    section.name = reader.text("name", QString());
    section.color = reader.integer("color", ModelDefaults::kColor);
    section.icon = reader.text("icon", QString::fromLatin1(ModelDefaults::kSectionIcon));
    section.position = reader.integer("position", 0);
    if (reader.error())
        return *reader.error();
    return section;
}

nlohmann::ordered_json Section::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    json["projectId"] = projectId;
    json["name"] = name.toStdString();
    json["color"] = color;
    json["icon"] = icon.toStdString();
    json["position"] = position;
    return json;
}

bool Section::isDone() const
{
    // The case is folded but nothing is trimmed: "DONE" matches, "Done " with a trailing space
    // does not. The accented word uses QStringLiteral because QLatin1String would read the UTF-8
    // bytes of "é" as two characters.
    const QString lower = name.toLower();
    return lower == QStringLiteral("terminé") || lower == QLatin1String("done") || lower == QLatin1String("completed");
}
