#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// One task of the local model (table `Task`).
struct Task {
    std::optional<qint64> id;
    qint64 sectionId = 0;
    qint64 projectId = 0;
    QString title;
    QString description;
    QString labels; // kept as written, never interpreted
    QString notes;
    std::optional<qint64> deadline; // an instant that is only stored and copied
    qint64 position = 0;
    qint64 createdAt = 0; // ms since the Unix epoch
    qint64 updatedAt = 0;

    static Task fromRow(RowReader& row);
    void bindTo(LocalSqliteStatement& statement) const;

    static Result<Task> fromJson(const nlohmann::ordered_json& json, qint64 nowMs);
    nlohmann::ordered_json toJson() const;

    bool operator==(const Task&) const = default;
};
// Its members (texts and numbers) may be moved in memory as raw bytes, which makes lists of
// records grow without copying each one.
Q_DECLARE_TYPEINFO(Task, Q_RELOCATABLE_TYPE);
