#pragma once

#include "request_body.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plenora::server {

// Reads the members of a request body, checks their values and gathers every field that
// fails, so that one 422 reply lists them all. Each reader gives the value to store (names
// trimmed, colours in upper case), or nothing when the member is absent or invalid.
class FieldValidator {
public:
    explicit FieldValidator(const RequestBody& body) : m_body(body) {}

    // Not blank, at most 255 characters; stored trimmed.
    std::optional<std::string> name(const std::string& key, bool required);
    // Any text; the empty text (or null) clears the stored one.
    std::optional<std::string> description(const std::string& key);
    // "#RRGGBB"; stored with upper-case digits.
    std::optional<std::string> color(const std::string& key);
    // "yyyy-MM-dd" of a day that exists; the empty text (or null) clears the stored one.
    std::optional<std::string> date(const std::string& key);
    // A plausible address, stored trimmed and in lower case (addresses are matched that way).
    std::optional<std::string> email(const std::string& key);
    // Present and not empty, taken as it is.
    std::optional<std::string> requiredText(const std::string& key);
    // Present, at least minimumLength characters, taken as it is.
    std::optional<std::string> password(const std::string& key, int minimumLength);

    // Trimmed and in lower case: how e-mail addresses are stored and looked up.
    static std::string normalizedEmail(const std::string& email);

    void addError(const std::string& key, const std::string& message);
    // Throws the 422 ApiError listing every field error gathered so far.
    void throwIfInvalid() const;

private:
    const RequestBody& m_body;
    std::map<std::string, std::vector<std::string>> m_errors;
};

} // namespace plenora::server
