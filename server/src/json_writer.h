#pragma once

#include "json_key.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plenora::server {

// Writes JSON text straight into a string, byte for byte as nlohmann::json's dump() writes it
// (compact, UTF-8 kept, control characters escaped, invalid UTF-8 replaced by U+FFFD), without
// building the document first: long lists cost one growing buffer instead of a node per value.
// The caller opens and closes objects and arrays in order; the commas are the writer's.
// The text gathers in a small buffer of the writer's own and goes to the string in large
// pieces: whenever the outermost value is complete, and at the latest when the writer ends.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The member's name; its value follows.
    void key(JsonKey name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void value(std::nullptr_t);
    void value(const std::optional<std::string>& text);
    // JSON text written as it is, as the next value.
    void raw(std::string_view json);

    template <typename Value>
    void member(JsonKey name, const Value& item)
    {
        key(name);
        value(item);
    }

    // The text as a JSON string, with its quotes.
    static void appendString(std::string& out, std::string_view text);

private:
    static constexpr std::size_t bufferSize = 16 * 1024;

    // The comma before a value that follows another, and `size` free bytes after it.
    char* separateAndReserve(std::size_t size);
    // `size` free bytes at the end of the buffer, what it held going to the string first when
    // it has less room; `size` is at most bufferSize.
    char* reserve(std::size_t size);
    void append(std::string_view text);
    // The text as a JSON string, with its quotes.
    void string(std::string_view text);
    // The outermost value may be complete: the text goes to the string then.
    void valueEnded();
    void flush();

    std::string& m_out;
    // Whether the next value in the innermost object or array follows another.
    bool m_needsComma = false;
    int m_depth = 0;
    std::size_t m_used = 0;
    char m_buffer[bufferSize];
};

} // namespace plenora::server
