#pragma once

#include <QString>

#include <optional>

// The user's documents folder, where backups are written.
class DocumentsDirectory {
public:
    virtual ~DocumentsDirectory() = default;
    // The folder's path, or nothing when the platform has none for this user.
    virtual std::optional<QString> path() const = 0;
};
