#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reads the members of one record's JSON object. A member that is missing or null takes the
// caller's default (or fails when required); a member of the wrong JSON type always fails:
// an integer must be written without fraction or exponent, a boolean as true or false. The
// first failure is kept; later reads then return empty values.
class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::ordered_json& json, QString record);

    std::optional<qint64> optionalInteger(const char* key);
    qint64 integer(const char* key, qint64 fallback);
    qint64 requiredInteger(const char* key);
    std::optional<QString> optionalText(const char* key);
    QString text(const char* key, const QString& fallback);
    QString requiredText(const char* key);
    bool requiredBoolean(const char* key);

    const std::optional<Error>& error() const { return m_error; }

private:
    // The member, or nullptr when it is missing or null (after recording a failure when required).
    const nlohmann::ordered_json* member(const char* key, bool required);
    void failType(const char* key, const char* expected);

    const nlohmann::ordered_json& m_json;
    QString m_record;
    std::optional<Error> m_error;
};
