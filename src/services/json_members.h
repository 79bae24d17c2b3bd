#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Type checks of the members of a server reply.

// Absent or null: both mean "not sent".
inline bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// True for a JSON number without a fractional part that fits 64 bits (200, 2e2, 200.0);
// false for 200.5 or "200".
bool isJsonInteger(const QJsonValue& value);

// "réponse illisible: « status » n'est pas un entier", for a member and the type it should have.
QString wrongTypeMessage(const char* member, const char* expectedType);

// The member `key` when it is a string; absent, null or another type: nothing.
std::optional<QString> optionalText(const QJsonObject& json, QLatin1StringView key);
