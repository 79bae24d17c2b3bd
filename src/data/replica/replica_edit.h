#pragma once

#include <QString>

#include <optional>

// One change the user made to the hierarchy, as the replica applies it while the server is
// out of reach. `level` counts from the top (projects 0 to tasks 3).
struct ReplicaEdit {
    enum class Kind { Create, Update, Delete, Complete, Reopen };

    Kind kind = Kind::Update;
    int level = 0;
    // The item changed; for a creation, the temporary id it is given.
    qint64 id = 0;
    // A creation's parent (none for a project).
    qint64 parentId = 0;
    // A creation's fields, or the fields an update changes; an empty description or date
    // clears it.
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QString> type;
    std::optional<QString> estimatedEndDate;
    std::optional<QString> dueDate;
};
