#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plenora::server {

// Writes JSON text straight into a string, byte for byte as nlohmann::json's dump() writes it
// (compact, UTF-8 kept, control characters escaped, invalid UTF-8 replaced by U+FFFD), without
// building the document first: long lists cost one growing buffer instead of a node per value.
// The caller opens and closes objects and arrays in order; the commas are the writer's.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The member's name; its value follows.
    void key(std::string_view name);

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
    void member(std::string_view name, const Value& item)
    {
        key(name);
        value(item);
    }

    // The text as a JSON string, with its quotes.
    static void appendString(std::string& out, std::string_view text);

private:
    void separate();
    // The rest of appendString from text[i] on, the string's opening quote being at `start`.
    static void appendRest(std::string& out, std::string_view text, std::size_t i, std::size_t start);

    std::string& m_out;
    // Whether the next value in the innermost object or array follows another.
    bool m_needsComma = false;
};

} // namespace plenora::server
