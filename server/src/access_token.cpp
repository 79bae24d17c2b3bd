/*
 * Makes access tokens from libsodium's random generator, checks their form and computes the digest
 * kept in their place. generate() writes lowercase hexadecimal, the only form isWellFormed()
 * accepts, and digest() hashes that text rather than the bytes behind it.
 */
#include "access_token.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace plenora::server {

namespace {

constexpr std::size_t tokenBytes = 32;

} // namespace

std::string AccessToken::generate()
{
    // Initialised once even when several threads arrive together; sodium_init() gives 1 if the
    // library was already started, which counts as success.
    static const bool sodiumReady = sodium_init() >= 0;
    if (!sodiumReady)
        throw std::runtime_error("libsodium cannot start");
    unsigned char bytes[tokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    char hex[tokenBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return hex;
}

bool AccessToken::isWellFormed(std::string_view token)
{
    return token.size() == tokenBytes * 2 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string AccessToken::digest(std::string_view token)
{
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // The length is explicit because the digest is raw binary and may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
}

} // namespace plenora::server
