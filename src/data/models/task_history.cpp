/*
 * Carries one recorded change between its database row, the parameters of a statement and its JSON
 * object. Both reading methods demand every value and differ in how they report a problem: fromRow
 * leaves it in the RowReader, fromJson returns it.
 */
#include "data/models/task_history.h"

#include "data/database/row_reader.h"
#include "data/database/local_sqlite_statement.h"
#include "data/models/json_object_reader.h"

#include <nlohmann/json.hpp>

TaskHistory TaskHistory::fromRow(RowReader& row)
{
    TaskHistory history;
    history.id = row.integer("id");
    history.taskId = row.integer("taskId");
    history.changeType = row.text("changeType");
    // Old and new values must be non-NULL, so a change from or to nothing has to be stored as an
    // empty text.
    history.oldValue = row.text("oldValue");
    history.newValue = row.text("newValue");
    history.timestamp = row.integer("timestamp");
    return history;
}

void TaskHistory::bindTo(LocalSqliteStatement& statement) const
{
    statement.bindInteger("id", id);
    statement.bindInteger("taskId", taskId);
    statement.bindText("changeType", changeType);
    statement.bindText("oldValue", oldValue);
    statement.bindText("newValue", newValue);
    statement.bindInteger("timestamp", timestamp);
}

Result<TaskHistory> TaskHistory::fromJson(const nlohmann::ordered_json& json)
{
    JsonObjectReader reader(json, QStringLiteral("TaskHistory"));
    TaskHistory history;
    history.id = reader.optionalInteger("id");
    history.taskId = reader.requiredInteger("taskId");
    history.changeType = reader.requiredText("changeType");
    history.oldValue = reader.requiredText("oldValue");
    history.newValue = reader.requiredText("newValue");
    // No current time is substituted for a missing timestamp. The object is refused, since an
    // invented instant would change the order of the history.
    history.timestamp = reader.requiredInteger("timestamp");
    if (reader.error())
        return *reader.error();
    return history;
}

nlohmann::ordered_json TaskHistory::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A change not stored yet writes a null id, which fromJson accepts as absent.
    json["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    json["taskId"] = taskId;
    json["changeType"] = changeType.toStdString();
    json["oldValue"] = oldValue.toStdString();
    json["newValue"] = newValue.toStdString();
    json["timestamp"] = timestamp;
    return json;
}
