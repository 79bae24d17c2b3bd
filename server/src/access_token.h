#pragma once

#include <string>
#include <string_view>

namespace plenora::server {

// Bearer tokens: 32 random bytes written as 64 hexadecimal digits. The client gets the
// token once; the store keeps only its SHA-256 digest, so a copy of the database opens no
// account.
class AccessToken {
public:
    static std::string generate();
    // The 32-byte SHA-256 digest under which the store keeps a token.
    static std::string digest(std::string_view token);
    static bool isWellFormed(std::string_view token);
};

} // namespace plenora::server
