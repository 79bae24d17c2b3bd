#include "request_body.h"

#include "api_error.h"

namespace plenora::server {

namespace {

// Deep enough for any body this server reads; stops a hostile body from nesting arrays a
// million levels deep.
constexpr int maximumDepth = 16;

class TooDeep : public std::exception {
};

std::string wrongType(const std::string& key)
{
    return "Le champ « " + key + " » doit être une chaîne de caractères.";
}

// The text of a string member. The NUL character is refused: no text of this service needs
// it, and a database engine that cannot store it (PostgreSQL) would cut the text short.
std::string textOf(const nlohmann::json& member, const std::string& key)
{
    if (!member.is_string())
        throw ApiError::badRequest(wrongType(key));
    auto text = member.get<std::string>();
    if (text.find('\0') != std::string::npos)
        throw ApiError::badRequest("Le champ « " + key + " » ne peut pas contenir le caractère nul.");
    return text;
}

} // namespace

RequestBody RequestBody::parse(std::string_view text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return RequestBody(nlohmann::json::object());
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(text.begin(), text.end(),
                                       [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                           if (depth > maximumDepth)
                                               throw TooDeep();
                                           return true;
                                       });
    } catch (const nlohmann::json::exception&) {
        throw ApiError::badRequest("Le corps de la requête n'est pas un JSON valide.");
    } catch (const TooDeep&) {
        throw ApiError::badRequest("Le corps de la requête est trop profondément imbriqué.");
    }
    if (!object.is_object())
        throw ApiError::badRequest("Le corps de la requête doit être un objet JSON.");
    return RequestBody(std::move(object));
}

std::optional<std::string> RequestBody::text(const std::string& key) const
{
    const auto found = m_object.find(key);
    if (found == m_object.end())
        return std::nullopt;
    return textOf(*found, key);
}

std::optional<std::string> RequestBody::clearableText(const std::string& key) const
{
    const auto found = m_object.find(key);
    if (found == m_object.end())
        return std::nullopt;
    if (found->is_null())
        return std::string();
    return textOf(*found, key);
}

} // namespace plenora::server
