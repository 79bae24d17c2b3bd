#pragma once

#include <semaphore>
#include <string>

namespace plenora::server {

// Argon2id password hashes (libsodium's crypto_pwhash_str). Each hash takes tens of
// megabytes for a moment, so only a few run at once; the others wait their turn.
class PasswordHasher {
public:
    enum class Cost {
        Interactive, // libsodium's interactive limits: what the server uses
        Minimal,     // the lowest limits libsodium allows: for tests only
    };

    explicit PasswordHasher(Cost cost = Cost::Interactive);

    // Throws std::runtime_error when the memory for the hash cannot be had.
    std::string hash(const std::string& password);
    bool verify(const std::string& storedHash, const std::string& password);
    // Takes as long as verifying a real password, so that an unknown e-mail cannot be told
    // from a wrong password by the time a login takes.
    void verifyAgainstNothing(const std::string& password);

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
    std::counting_semaphore<> m_slots;
    std::string m_decoyHash;
};

} // namespace plenora::server
