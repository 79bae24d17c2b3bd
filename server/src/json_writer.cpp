#include "json_writer.h"

#include <nlohmann/json.hpp>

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

// The most bytes that escaping a text of `size` bytes takes, quotes included: a control
// character becomes six.
constexpr std::size_t escapedBound(std::size_t size)
{
    return 6 * size + 2;
}

// Writes the text as a JSON string, with its quotes, at `out`, which has room for
// escapedBound(text.size()) bytes; gives the end of what it wrote, or nothing when the text
// is not well-formed UTF-8 (the library's own replacement rules decide then).
std::optional<char*> escape(char* out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    *out++ = '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of characters that need nothing are copied whole.
        std::size_t plain = i;
        while (plain < text.size() && !needsCare[static_cast<unsigned char>(text[plain])])
            ++plain;
        std::memcpy(out, text.data() + i, plain - i);
        out += plain - i;
        i = plain;
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0)
                return std::nullopt;
            std::memcpy(out, text.data() + i, length);
            out += length;
            i += length;
            continue;
        }
        *out++ = '\\';
        switch (c) {
        case '"':
            *out++ = '"';
            break;
        case '\\':
            *out++ = '\\';
            break;
        case '\b':
            *out++ = 'b';
            break;
        case '\f':
            *out++ = 'f';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        default:
            std::memcpy(out, "u00", 3);
            out += 3;
            *out++ = hex[c >> 4];
            *out++ = hex[c & 0xF];
            break;
        }
        ++i;
    }
    *out++ = '"';
    return out;
}

// How many bytes escape() writes for the text, or nothing when it is not well-formed UTF-8.
std::optional<std::size_t> escapedSize(std::string_view text)
{
    std::size_t size = 2;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsCare[c]) {
            ++size;
            ++i;
        } else if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0)
                return std::nullopt;
            size += length;
            i += length;
        } else {
            const bool named = c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t';
            size += named ? 2 : 6;
            ++i;
        }
    }
    return size;
}

// The text as the JSON library writes a string that is not well-formed UTF-8.
std::string replacedString(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void JsonWriter::appendString(std::string& out, std::string_view text)
{
    // Measured first, so that a long text takes no more room in the string than it needs.
    const auto size = escapedSize(text);
    if (!size) {
        out += replacedString(text);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + *size);
    escape(out.data() + start, text);
}

char* JsonWriter::reserve(std::size_t size)
{
    if (bufferSize - m_used < size)
        flush();
    return m_buffer + m_used;
}

char* JsonWriter::separateAndReserve(std::size_t size)
{
    char* at = reserve(size + 1);
    if (m_needsComma) {
        *at++ = ',';
        ++m_used;
    }
    m_needsComma = true;
    return at;
}

void JsonWriter::append(std::string_view text)
{
    if (text.size() > bufferSize) {
        flush();
        m_out.append(text);
        return;
    }
    std::memcpy(reserve(text.size()), text.data(), text.size());
    m_used += text.size();
}

void JsonWriter::string(std::string_view text)
{
    if (escapedBound(text.size()) > bufferSize) {
        // Long texts go straight to the string.
        flush();
        appendString(m_out, text);
        return;
    }
    char* const start = reserve(escapedBound(text.size()));
    if (const auto end = escape(start, text)) {
        m_used += static_cast<std::size_t>(*end - start);
        return;
    }
    append(replacedString(text));
}

void JsonWriter::flush()
{
    m_out.append(m_buffer, m_used);
    m_used = 0;
}

void JsonWriter::valueEnded()
{
    if (m_depth == 0)
        flush();
}

void JsonWriter::beginObject()
{
    *separateAndReserve(1) = '{';
    ++m_used;
    ++m_depth;
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    *reserve(1) = '}';
    ++m_used;
    --m_depth;
    m_needsComma = true;
    valueEnded();
}

void JsonWriter::beginArray()
{
    *separateAndReserve(1) = '[';
    ++m_used;
    ++m_depth;
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    *reserve(1) = ']';
    ++m_used;
    --m_depth;
    m_needsComma = true;
    valueEnded();
}

void JsonWriter::key(JsonKey name)
{
    const std::string_view text = name.name();
    char* at = separateAndReserve(text.size() + 3);
    *at++ = '"';
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
    *at = ':';
    m_used += text.size() + 3;
    // The value that follows takes no comma.
    m_needsComma = false;
}

void JsonWriter::value(std::string_view text)
{
    separateAndReserve(0);
    string(text);
    valueEnded();
}

void JsonWriter::value(std::int64_t number)
{
    constexpr std::size_t longest = 20;
    char* const start = separateAndReserve(longest);
    m_used += static_cast<std::size_t>(std::to_chars(start, start + longest, number).ptr - start);
    valueEnded();
}

void JsonWriter::value(bool flag)
{
    separateAndReserve(0);
    append(flag ? "true" : "false");
    valueEnded();
}

void JsonWriter::value(std::nullptr_t)
{
    separateAndReserve(0);
    append("null");
    valueEnded();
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
    separateAndReserve(0);
    append(json);
    valueEnded();
}

} // namespace plenora::server
