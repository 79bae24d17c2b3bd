/*
 * Carries a task between its database row, the parameters of a statement and its JSON object. Each
 * field appears in all four methods under one name, so a new one must be added to each of them.
 * Errors found in a row stay in the RowReader, while fromJson returns its first error in place of
 * a task.
 */
#include "data/models/task.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"

#include <nlohmann/json.hpp>

Task Task::fromRow(RowReader& row)
{
    Task task;
    task.id = row.integer("id");
    task.sectionId = row.integer("sectionId");
    task.projectId = row.integer("projectId");
    task.title = row.text("title");
    task.description = row.text("description");
    task.labels = row.text("labels");
    task.notes = row.text("notes");
    // The only column here that may be NULL. Reading it with integer() would fail the row of every
    // task without a deadline.
    task.deadline = row.optionalInteger("deadline");
    task.position = row.integer("position");
    task.createdAt = row.integer("createdAt");
    task.updatedAt = row.integer("updatedAt");
    return task;
}

void Task::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindInteger("sectionId", sectionId);
    statement.bindInteger("projectId", projectId);
    statement.bindText("title", title);
    statement.bindText("description", description);
    statement.bindText("labels", labels);
    statement.bindText("notes", notes);
    statement.bindInteger("deadline", deadline);
    statement.bindInteger("position", position);
    statement.bindInteger("createdAt", createdAt);
    statement.bindInteger("updatedAt", updatedAt);
}

// Missing texts become empty and missing links or positions 0. A missing creation or change time
// takes `nowMs`, so an object with neither gets the same instant for both.
Result<Task> Task::fromJson(const nlohmann::ordered_json& json, qint64 nowMs)
{
    JsonObjectReader reader(json, QStringLiteral("Task"));
    Task task;
    task.id = reader.optionalInteger("id");
    task.sectionId = reader.integer("sectionId", 0);
    task.projectId = reader.integer("projectId", 0);
    task.title = reader.text("title", QString());
    task.description = reader.text("description", QString());
    task.labels = reader.text("labels", QString());
    task.notes = reader.text("notes", QString());
    // No fallback is given, so a missing or null deadline stays absent and is not confused with
    // instant 0.
    task.deadline = reader.optionalInteger("deadline");
    task.position = reader.integer("position", 0);
    task.createdAt = reader.integer("createdAt", nowMs);
    task.updatedAt = reader.integer("updatedAt", nowMs);
    if (reader.error())
        return *reader.error();
    return task;
}

nlohmann::ordered_json Task::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    json["sectionId"] = sectionId;
    json["projectId"] = projectId;
    json["title"] = title.toStdString();
    json["description"] = description.toStdString();
    json["labels"] = labels.toStdString();
    json["notes"] = notes.toStdString();
    // Null keeps "no deadline" apart from a deadline of 0, and fromJson reads it back as absent.
    json["deadline"] = deadline ? nlohmann::ordered_json(*deadline) : nlohmann::ordered_json(nullptr);
    json["position"] = position;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    return json;
}
