#include "store_location.h"

#include "pg_store.h"
#include "sqlite_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace plenora::server {

namespace {

constexpr const char* mask = "***";

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The text with each %XX replaced by its byte, as libpq reads a URI's parameter names.
std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// postgresql://user:password@host/db?password=...: the user information ends at the first
// '@' before any '/', as libpq reads it (a '?' there belongs to the password), and the
// query's parameters are name=value, their names percent-encoded or not.
std::string maskedUri(const std::string& uri)
{
    const std::size_t start = uri.find("://") + 3;
    const std::size_t end = uri.find_first_of("@/", start);
    const bool hasUser = end != std::string::npos && uri[end] == '@';
    const std::size_t query = uri.find('?', hasUser ? end : start);
    std::string shown = uri.substr(0, query);
    const std::size_t colon = uri.find(':', start);
    if (hasUser && colon < end)
        shown.replace(colon + 1, end - colon - 1, mask);
    if (query == std::string::npos)
        return shown;
    shown.push_back('?');
    std::size_t position = query + 1;
    while (position <= uri.size()) {
        const std::size_t ampersand = std::min(uri.find('&', position), uri.size());
        const std::string_view parameter = std::string_view(uri).substr(position, ampersand - position);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && percentDecoded(parameter.substr(0, equals)) == "password")
            shown.append(parameter.substr(0, equals + 1)).append(mask);
        else
            shown.append(parameter);
        if (ampersand < uri.size())
            shown.push_back('&');
        position = ampersand + 1;
    }
    return shown;
}

// host=db password='a b' ...: a value is quoted text (with \' and \\) or runs to the next
// space (with backslash escapes), as libpq reads it.
std::string maskedKeyValues(const std::string& text)
{
    std::string shown;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            shown.push_back(text[i++]);
            continue;
        }
        const std::size_t keyStart = i;
        while (i < text.size() && text[i] != '=' && !isSpace(text[i]))
            ++i;
        const std::string key = text.substr(keyStart, i - keyStart);
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] == '=')
            ++i;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        shown.append(text, keyStart, i - keyStart);
        const std::size_t valueStart = i;
        if (i < text.size() && text[i] == '\'') {
            for (++i; i < text.size() && text[i] != '\''; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            i = std::min(i + 1, text.size());
        } else {
            for (; i < text.size() && !isSpace(text[i]); ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            i = std::min(i, text.size());
        }
        if (key == "password")
            shown.append(mask);
        else
            shown.append(text, valueStart, i - valueStart);
    }
    return shown;
}

// Whether libpq reads the connection string; its own message is not kept, since it may
// quote a piece of the text, password included.
bool libpqReads(const std::string& text)
{
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &message);
    PQfreemem(message);
    if (!options)
        return false;
    PQconninfoFree(options);
    return true;
}

} // namespace

StoreLocation::Form StoreLocation::formOf(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return Form::SqliteFile;
    const std::size_t start = i;
    // A scheme (letters, digits, + - .) before "://"; one letter is a Windows drive.
    if (isLetter(text[i])) {
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+'
                                   || text[i] == '-' || text[i] == '.'))
            ++i;
        const std::string scheme = text.substr(start, i - start);
        if (i - start >= 2 && text.compare(i, 3, "://") == 0)
            return scheme == "postgresql" || scheme == "postgres" ? Form::PostgresqlUri : Form::OtherUri;
        if (i < text.size() && text[i] == ':' && scheme.starts_with("postgres"))
            return Form::PostgresqlUri;
    }
    // A keyword (letters, digits, _) and '=': libpq's key/value form.
    i = start;
    if (isLetter(text[i]) || text[i] == '_') {
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] == '=')
            return Form::KeyValue;
    }
    return Form::SqliteFile;
}

std::optional<StoreLocation> StoreLocation::parse(const std::string& text, std::string& error)
{
    switch (formOf(text)) {
    case Form::SqliteFile:
        return StoreLocation(text);
    case Form::OtherUri:
        error = "la base de données donnée (--db ou PLENORA_DB_URL) est une adresse d'un type inconnu : "
                "donnez une adresse postgresql://, une chaîne « host=… dbname=… » ou le chemin d'un fichier SQLite.";
        return std::nullopt;
    case Form::PostgresqlUri:
    case Form::KeyValue:
        if (!libpqReads(text)) {
            error = "l'adresse PostgreSQL donnée (--db ou PLENORA_DB_URL) est illisible : vérifiez sa forme, "
                    "postgresql://UTILISATEUR:MOT_DE_PASSE@HÔTE:PORT/BASE ou « host=HÔTE dbname=BASE … ».";
            return std::nullopt;
        }
        return StoreLocation(text);
    }
    return std::nullopt;
}

bool StoreLocation::isPostgresql() const
{
    const Form form = formOf(m_location);
    return form == Form::PostgresqlUri || form == Form::KeyValue;
}

std::string StoreLocation::display() const
{
    switch (formOf(m_location)) {
    case Form::SqliteFile:
        return m_location;
    case Form::PostgresqlUri:
        return m_location.find("://") == std::string::npos ? std::string(mask) : maskedUri(m_location);
    case Form::KeyValue:
        return maskedKeyValues(m_location);
    case Form::OtherUri:
        return maskedUri(m_location);
    }
    return mask;
}

std::unique_ptr<Store> StoreLocation::open(const ServerClock& clock, int poolSize) const
{
    if (isPostgresql())
        return std::make_unique<PgStore>(m_location, clock, poolSize);
    const auto folder = std::filesystem::path(m_location).parent_path();
    // A folder made here is the server's own: closed to other users like the files in it.
    if (!folder.empty() && std::filesystem::create_directories(folder))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return std::make_unique<SqliteStore>(m_location, clock, poolSize);
}

} // namespace plenora::server
