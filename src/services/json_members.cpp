#include "services/json_members.h"

#include <QVariant>

bool isJsonInteger(const QJsonValue& value)
{
    // The JSON reader stores every whole number that fits 64 bits as an integer.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

QString wrongTypeMessage(const char* member, const char* expectedType)
{
    return QStringLiteral("réponse illisible: « %1 » n'est pas %2")
        .arg(QLatin1String(member), QString::fromUtf8(expectedType));
}

std::optional<QString> optionalText(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
