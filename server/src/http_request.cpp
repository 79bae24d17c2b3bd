/*
 * Turns a raw request target and header fields into what routes look up. setTarget splits the
 * target first and decodes the pieces afterwards, while addHeader stores fields one by one in the
 * order they came. The header storage outlives a request: recycle resets m_fieldCount but leaves
 * m_fields filled, so lookups stop at the count and not at the vector's end. Header names are
 * compared without regard to case, parameter names exactly.
 */
#include "http_request.h"

#include <algorithm>

namespace plenora::server {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; in a query, '+' stands for a space too. A malformed escape stays
// as it was sent.
std::string decoded(std::string_view text, bool plusIsSpace)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%41" passes at i = 0, since 2 < 3, and gives 4 *
        // 16 + 1 = 65, 'A'; "%4" is copied as it is.
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                // The digits are skipped and the result is not decoded again, so "%2541" gives
                // "%41", not "A".
                i += 2;
                continue;
            }
        }
        result += plusIsSpace && c == '+' ? ' ' : c;
    }
    return result;
}

} // namespace

void HttpRequest::setTarget(std::string_view target)
{
    const auto question = target.find('?');
    // Splitting before decoding keeps an escaped "%3F" in the path as a plain '?'. Without a
    // query, `question` is npos and substr takes the whole target.
    path = decoded(target.substr(0, question), false);
    // Must come before the early return, or a target without a query would keep the previous
    // target's parameters.
    m_params.clear();
    if (question == std::string_view::npos)
        return;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const auto ampersand = query.find('&');
        const std::string_view pair = query.substr(0, ampersand);
        if (!pair.empty()) {
            // The first '=' splits the pair: "a=b=c" gives "a" and "b=c". A bare "a" is kept with
            // an empty value, so has_param finds it.
            const auto equals = pair.find('=');
            m_params.emplace_back(decoded(pair.substr(0, equals), true),
                                  equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1), true));
        }
        if (ampersand == std::string_view::npos)
            break;
        query.remove_prefix(ampersand + 1);
    }
}

namespace {

// Field names are ASCII: comparing them without regard to case needs no locale.
bool sameName(std::string_view a, std::string_view b)
{
    const auto folded = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
    };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return folded(x) == folded(y); });
}

// Above this, a body's room is given back rather than kept for the next request.
constexpr std::size_t keptBodyBytes = 16 * 1024;

} // namespace

void HttpRequest::addHeader(std::string_view name, std::string_view value)
{
    if (m_fieldCount < m_fields.size()) {
        m_fields[m_fieldCount].first.assign(name);
        m_fields[m_fieldCount].second.assign(value);
    } else {
        m_fields.emplace_back(name, value);
    }
    ++m_fieldCount;
}

void HttpRequest::recycle()
{
    method.clear();
    path.clear();
    if (body.capacity() > keptBodyBytes)
        body = std::string();
    else
        body.clear();
    // The match results hold iterators into `path`, which the next target overwrites.
    matches = std::smatch();
    m_fieldCount = 0;
    m_params.clear();
}

const std::string& HttpRequest::get_header_value(std::string_view name, std::size_t index) const
{
    static const std::string none;
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        // The index goes down only on a matching name, since && stops before it otherwise: with
        // index 1, the first match lowers it to 0 and the second is returned.
        if (sameName(m_fields[i].first, name) && index-- == 0)
            return m_fields[i].second;
    }
    return none;
}

std::size_t HttpRequest::get_header_value_count(std::string_view name) const
{
    return static_cast<std::size_t>(std::count_if(m_fields.begin(), m_fields.begin() + static_cast<std::ptrdiff_t>(m_fieldCount),
                                                  [&](const auto& field) { return sameName(field.first, name); }));
}

bool HttpRequest::has_param(std::string_view key) const
{
    return std::any_of(m_params.begin(), m_params.end(), [&](const auto& param) { return param.first == key; });
}

std::string HttpRequest::get_param_value(std::string_view key) const
{
    const auto found = std::find_if(m_params.begin(), m_params.end(), [&](const auto& param) { return param.first == key; });
    return found == m_params.end() ? std::string() : found->second;
}

} // namespace plenora::server
