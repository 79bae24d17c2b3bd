#include "json_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace plenora::server {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when it is not one
// (overlong forms, surrogates and code points beyond U+10FFFF are not).
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    if (first >= 0xC2 && first <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const unsigned char low = first == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = first == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const unsigned char low = first == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = first == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// The bytes that a JSON string cannot hold as they are, or that start a UTF-8 sequence to check.
constexpr std::array<bool, 256> needsCare = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

} // namespace

void JsonWriter::appendString(std::string& out, std::string_view text)
{
    // Most texts need nothing: they go in one copy between their quotes.
    std::size_t plain = 0;
    while (plain < text.size() && !needsCare[static_cast<unsigned char>(text[plain])])
        ++plain;
    out.push_back('"');
    out.append(text.data(), plain);
    if (plain == text.size()) {
        out.push_back('"');
        return;
    }
    appendRest(out, text, plain, out.size() - 1 - plain);
}

void JsonWriter::appendRest(std::string& out, std::string_view text, std::size_t i, std::size_t start)
{
    static constexpr char hex[] = "0123456789abcdef";
    while (i < text.size()) {
        // Runs of characters that need nothing are copied whole.
        std::size_t plain = i;
        while (plain < text.size() && !needsCare[static_cast<unsigned char>(text[plain])])
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0) {
                // Rare: the library's own replacement rules decide, for the whole string.
                out.resize(start);
                out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
            }
            out.append(text.data() + i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
            break;
        }
        ++i;
    }
    out.push_back('"');
}

void JsonWriter::separate()
{
    if (m_needsComma)
        m_out.push_back(',');
    m_needsComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.push_back('{');
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    m_out.push_back('}');
    m_needsComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.push_back('[');
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    m_out.push_back(']');
    m_needsComma = true;
}

void JsonWriter::key(std::string_view name)
{
    // A name of the program's own (short, nothing to escape) goes with its comma and colon
    // in one copy: a long list writes a dozen of them per item.
    constexpr std::size_t shortName = 48;
    if (name.size() <= shortName
        && std::none_of(name.begin(), name.end(), [](char c) { return needsCare[static_cast<unsigned char>(c)]; })) {
        char text[shortName + 4];
        std::size_t length = 0;
        if (m_needsComma)
            text[length++] = ',';
        text[length++] = '"';
        std::memcpy(text + length, name.data(), name.size());
        length += name.size();
        text[length++] = '"';
        text[length++] = ':';
        m_out.append(text, length);
    } else {
        separate();
        appendString(m_out, name);
        m_out.push_back(':');
    }
    // The value that follows takes no comma.
    m_needsComma = false;
}

void JsonWriter::value(std::string_view text)
{
    separate();
    appendString(m_out, text);
}

void JsonWriter::value(std::int64_t number)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, end);
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
}

void JsonWriter::value(std::nullptr_t)
{
    separate();
    m_out += "null";
}

void JsonWriter::value(const std::optional<std::string>& text)
{
    if (text)
        value(std::string_view(*text));
    else
        value(nullptr);
}

void JsonWriter::raw(std::string_view json)
{
    separate();
    m_out.append(json);
}

} // namespace plenora::server
