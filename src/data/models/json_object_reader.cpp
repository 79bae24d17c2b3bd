/*
 * Reads typed members out of one JSON object and keeps the first failure, so a caller can read a
 * whole record and check error() once at the end. Every read goes through member(), which returns
 * nullptr once an error is set. The JSON value is held by reference and must outlive the reader.
 */
#include "data/models/json_object_reader.h"

#include <nlohmann/json.hpp>

#include <limits>

JsonObjectReader::JsonObjectReader(const nlohmann::ordered_json& json, QString record)
    : m_json(json), m_record(std::move(record))
{
    if (!m_json.is_object())
        m_error = Error{QStringLiteral("%1 : un objet JSON est attendu").arg(m_record)};
}

const nlohmann::ordered_json* JsonObjectReader::member(const char* key, bool required)
{
    if (m_error)
        return nullptr;
    const auto found = m_json.find(key);
    if (found == m_json.end() || found->is_null()) {
        if (required)
            m_error = Error{QStringLiteral("%1 : le champ « %2 » est obligatoire").arg(m_record, QString::fromUtf8(key))};
        return nullptr;
    }
    return &*found;
}

// Called only after member() has found a value, so it cannot overwrite an earlier failure.
void JsonObjectReader::failType(const char* key, const char* expected)
{
    m_error = Error{QStringLiteral("%1 : le champ « %2 » doit être %3")
                        .arg(m_record, QString::fromUtf8(key), QString::fromUtf8(expected))};
}

std::optional<qint64> JsonObjectReader::optionalInteger(const char* key)
{
    const nlohmann::ordered_json* value = member(key, false);
    if (!value)
        return std::nullopt;
    // Tested first because is_number_integer() is also true for unsigned values.
    // 9223372036854775808 is one above the qint64 maximum and falls through to failType(); 1.0 is
    // a float and fails as well.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(number);
    } else if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    failType(key, "un nombre entier");
    return std::nullopt;
}

// The fallback also comes back after a failure, so the value means nothing until error() is
// checked.
qint64 JsonObjectReader::integer(const char* key, qint64 fallback)
{
    return optionalInteger(key).value_or(fallback);
}

qint64 JsonObjectReader::requiredInteger(const char* key)
{
    // This call only reports a missing or null member; optionalInteger() then finds the member
    // again and checks its type.
    if (!member(key, true))
        return 0;
    return optionalInteger(key).value_or(0);
}

std::optional<QString> JsonObjectReader::optionalText(const char* key)
{
    const nlohmann::ordered_json* value = member(key, false);
    if (!value)
        return std::nullopt;
    if (!value->is_string()) {
        failType(key, "un texte");
        return std::nullopt;
    }
    return QString::fromStdString(value->get_ref<const std::string&>());
}

QString JsonObjectReader::text(const char* key, const QString& fallback)
{
    return optionalText(key).value_or(fallback);
}

// An empty string is accepted; only a missing, null or non-string member fails.
QString JsonObjectReader::requiredText(const char* key)
{
    if (!member(key, true))
        return {};
    return optionalText(key).value_or(QString());
}

bool JsonObjectReader::requiredBoolean(const char* key)
{
    const nlohmann::ordered_json* value = member(key, true);
    if (!value)
        return false;
    if (!value->is_boolean()) {
        failType(key, "un booléen (true ou false)");
        return false;
    }
    return value->get<bool>();
}
