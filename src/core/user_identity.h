#pragma once

#include <QString>

// How the signed-in user is named on screen (top bar, profile page).
namespace UserIdentity {

// The display name from the settings when set, else the session's user name, else "Utilisateur".
QString displayName(const QString& displayUsername, const QString& sessionUsername);
// The first character of `name` in upper case; "U" for an empty name.
QString avatarLetter(const QString& name);

} // namespace UserIdentity
