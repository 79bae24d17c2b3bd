/*
 * Checks the members of a request body one at a time, noting failures in a shared map instead of
 * stopping at the first. A reader's empty result can mean absent or invalid, so callers read all
 * their fields, then call throwIfInvalid before they use the values. Texts are trimmed or changed
 * in case before they are handed back only where the stored form calls for it.
 */
#include "field_validator.h"

#include "api_error.h"
#include "calendar_date.h"

#include <algorithm>
#include <cctype>

namespace plenora::server {

namespace {

constexpr std::size_t maximumNameLength = 255;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text)
{
    // For a blank text the forward search stops at the end and the backward one at the beginning,
    // so first is not before last and the result is empty.
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// Characters as people count them (code points): the body is valid UTF-8 once parsed.
std::size_t characterCount(const std::string& text)
{
    // Counts the bytes that do not continue a character (10xxxxxx): "é" is two bytes but counts
    // once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isHexDigit(char c)
{
    // The cast matters: passing a negative char to the cctype functions is undefined.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isPlausibleEmail(const std::string& email)
{
    // This limit is in bytes, unlike those for names and passwords.
    if (email.size() > 254)
        return false;
    // Refuses spaces and control characters; the cast keeps bytes above 127, which may be negative
    // as char, from counting as such.
    if (std::any_of(email.begin(), email.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }))
        return false;
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    const auto dot = domain.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == domain.size())
        return false;
    return domain.find("..") == std::string::npos && domain.front() != '-' && domain.front() != '.';
}

} // namespace

std::optional<std::string> FieldValidator::name(const std::string& key, bool required)
{
    const auto value = m_body.text(key);
    if (!value) {
        // An absent name is an error only when required, but a blank one that was sent is refused
        // either way.
        if (required)
            addError(key, "Ce champ est obligatoire.");
        return std::nullopt;
    }
    std::string name = trimmed(*value);
    if (name.empty()) {
        addError(key, "Ce champ ne peut pas être vide.");
        return std::nullopt;
    }
    if (characterCount(name) > maximumNameLength) {
        addError(key, "Ce champ ne doit pas dépasser 255 caractères.");
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> FieldValidator::description(const std::string& key)
{
    return m_body.clearableText(key);
}

std::optional<std::string> FieldValidator::color(const std::string& key)
{
    auto value = m_body.text(key);
    if (!value)
        return std::nullopt;
    // The length is tested first, so that reading the first character and starting from the second
    // are valid even for an empty text.
    if (value->size() != 7 || value->front() != '#' || !std::all_of(value->begin() + 1, value->end(), isHexDigit)) {
        addError(key, "La couleur doit être au format #RRGGBB.");
        return std::nullopt;
    }
    std::transform(value->begin(), value->end(), value->begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return value;
}

std::optional<std::string> FieldValidator::date(const std::string& key)
{
    auto value = m_body.clearableText(key);
    // An empty text is passed on as a value, not as nothing: it asks for the stored date to be
    // cleared, so it must skip the date check.
    if (!value || value->empty())
        return value;
    if (!CalendarDate::parse(*value)) {
        addError(key, "La date doit être une date existante au format AAAA-MM-JJ.");
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> FieldValidator::email(const std::string& key)
{
    const auto value = m_body.text(key);
    if (!value) {
        addError(key, "Ce champ est obligatoire.");
        return std::nullopt;
    }
    // Normalizing comes before the check, so spaces around an address neither fail it nor count
    // towards its length.
    std::string email = normalizedEmail(*value);
    if (!isPlausibleEmail(email)) {
        addError(key, "L'adresse e-mail n'est pas valide.");
        return std::nullopt;
    }
    return email;
}

std::optional<std::string> FieldValidator::requiredText(const std::string& key)
{
    auto value = m_body.text(key);
    if (!value || value->empty()) {
        addError(key, "Ce champ est obligatoire.");
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> FieldValidator::password(const std::string& key, int minimumLength)
{
    auto value = requiredText(key);
    // A missing password already has its error from requiredText, so it does not get a second one
    // about length.
    if (value && characterCount(*value) < static_cast<std::size_t>(minimumLength)) {
        addError(key, "Le mot de passe doit contenir au moins " + std::to_string(minimumLength) + " caractères.");
        return std::nullopt;
    }
    return value;
}

std::string FieldValidator::normalizedEmail(const std::string& email)
{
    std::string normalized = trimmed(email);
    std::transform(normalized.begin(), normalized.end(), normalized.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return normalized;
}

void FieldValidator::addError(const std::string& key, const std::string& message)
{
    // The first error for a key creates its list; later ones are added after it.
    m_errors[key].push_back(message);
}

void FieldValidator::throwIfInvalid() const
{
    if (m_errors.empty())
        return;
    nlohmann::ordered_json errors = nlohmann::ordered_json::object();
    // The map is sorted, so fields are listed by key, not in the order they were read.
    for (const auto& [key, messages] : m_errors)
        errors[key] = messages;
    throw ApiError(422, "Les données envoyées ne sont pas valides.", {{"errors", std::move(errors)}});
}

} // namespace plenora::server
