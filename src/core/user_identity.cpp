#include "core/user_identity.h"

namespace UserIdentity {

QString displayName(const QString& displayUsername, const QString& sessionUsername)
{
    if (!displayUsername.isEmpty())
        return displayUsername;
    if (!sessionUsername.isEmpty())
        return sessionUsername;
    return QStringLiteral("Utilisateur");
}

QString avatarLetter(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("U");
    // A character outside the basic plane takes two code units.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

} // namespace UserIdentity
