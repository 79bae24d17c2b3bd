#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// One recorded change of a task (table `TaskHistory`); stored and copied, never interpreted.
struct TaskHistory {
    std::optional<qint64> id;
    qint64 taskId = 0;
    QString changeType;
    QString oldValue;
    QString newValue;
    qint64 timestamp = 0; // an instant used only for ordering

    static TaskHistory fromRow(RowReader& row);
    void bindTo(LocalSqliteStatement& statement) const;

    // Every member but `id` is required.
    static Result<TaskHistory> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const TaskHistory&) const = default;
};
// Its members (texts and numbers) may be moved in memory as raw bytes, which makes lists of
// records grow without copying each one.
Q_DECLARE_TYPEINFO(TaskHistory, Q_RELOCATABLE_TYPE);
