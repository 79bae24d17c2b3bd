#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class RowReader;
class LocalSqliteStatement;

// A named, ordered column of a project's tasks (table `Section`).
struct Section {
    std::optional<qint64> id;
    qint64 projectId = 0;
    QString name;
    qint64 color = 0; // ARGB
    QString icon;
    qint64 position = 0; // ascending among the project's sections

    static Section fromRow(RowReader& row);
    void bindTo(LocalSqliteStatement& statement) const;

    static Result<Section> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // Tasks in a done section count as completed: its name, lower-cased, is "terminé",
    // "done" or "completed" exactly.
    bool isDone() const;

    bool operator==(const Section&) const = default;
};
// Its members (texts and numbers) may be moved in memory as raw bytes, which makes lists of
// records grow without copying each one.
Q_DECLARE_TYPEINFO(Section, Q_RELOCATABLE_TYPE);
