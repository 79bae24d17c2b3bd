#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// One project of the local model (table `Project`).
struct Project {
    std::optional<qint64> id; // absent until stored
    QString name;
    QString description;
    qint64 color = 0; // ARGB
    qint64 createdAt = 0; // ms since the Unix epoch
    qint64 updatedAt = 0;

    static Project fromRow(RowReader& row);
    // Binds every field to the parameter of the same name (":id", ":name", ...).
    void bindTo(LocalSqliteStatement& statement) const;

    // `nowMs` stands in for a missing creation or change time.
    static Result<Project> fromJson(const nlohmann::ordered_json& json, qint64 nowMs);
    nlohmann::ordered_json toJson() const;

    bool operator==(const Project&) const = default;
};
// Its members (texts and numbers) may be moved in memory as raw bytes, which makes lists of
// records grow without copying each one.
Q_DECLARE_TYPEINFO(Project, Q_RELOCATABLE_TYPE);
