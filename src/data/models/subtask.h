#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// One checklist item of a task (table `Subtask`).
struct Subtask {
    std::optional<qint64> id;
    qint64 taskId = 0;
    QString title;
    bool isCompleted = false;
    qint64 position = 0;

    static Subtask fromRow(RowReader& row);
    void bindTo(LocalSqliteStatement& statement) const;

    // Every member but `id` is required.
    static Result<Subtask> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const Subtask&) const = default;
};
// Its members (texts and numbers) may be moved in memory as raw bytes, which makes lists of
// records grow without copying each one.
Q_DECLARE_TYPEINFO(Subtask, Q_RELOCATABLE_TYPE);
