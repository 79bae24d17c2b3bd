#pragma once

#include <QString>

#include <optional>

// The stored identity of the session, as handed to the pages that show the user or call
// the server. A field is absent when nothing is stored; every field is absent when the
// stores could not be read.
struct UserInfo {
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<QString> apiToken;

    bool operator==(const UserInfo&) const = default;
};
