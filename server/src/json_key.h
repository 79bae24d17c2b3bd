#pragma once

#include <string_view>

namespace plenora::server {

// A member name written in the program, checked when it is compiled to need no escaping, so
// that writing it is one copy.
class JsonKey {
public:
    consteval JsonKey(const char* name) : m_name(name)
    {
        for (const char* c = name; *c; ++c) {
            if (*c < 0x20 || *c == '"' || *c == '\\' || static_cast<unsigned char>(*c) >= 0x80)
                throw "a member name that needs escaping";
        }
    }

    constexpr std::string_view name() const { return m_name; }

private:
    std::string_view m_name;
};

} // namespace plenora::server
