#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plenora::server {

// The JSON object of a request body. Reading a member of the wrong type throws a 400
// ApiError; whether a value is acceptable is FieldValidator's business.
class RequestBody {
public:
    // An empty body counts as an empty object. Throws a 400 ApiError for anything that is
    // not one JSON object in UTF-8, or that nests deeper than any request needs.
    static RequestBody parse(std::string_view text);

    // Absent gives nothing; anything but a string (null included) is refused.
    std::optional<std::string> text(const std::string& key) const;
    // For members that may be cleared: null reads as the empty text.
    std::optional<std::string> clearableText(const std::string& key) const;

private:
    explicit RequestBody(nlohmann::json object) : m_object(std::move(object)) {}

    nlohmann::json m_object;
};

} // namespace plenora::server
