/*
 * Hashes and checks passwords through libsodium, with one semaphore bounding how many computations
 * run at once across both.
 */
#include "password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace plenora::server {

namespace {

std::ptrdiff_t concurrentHashes()
{
    // hardware_concurrency() may report 0, which becomes 1; 16 cores give 4.
    return std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 4);
}

} // namespace

PasswordHasher::PasswordHasher(Cost cost)
    : m_opsLimit(cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN)
    , m_memLimit(cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN)
    , m_slots(concurrentHashes())
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    // Needs the limits, the slots and sodium_init() above; made at the same cost as real hashes,
    // so checking it takes as long.
    m_decoyHash = hash("plenora-decoy-password");
}

std::string PasswordHasher::hash(const std::string& password)
{
    char out[crypto_pwhash_STRBYTES];
    m_slots.acquire();
    const int result = crypto_pwhash_str(out, password.data(), password.size(), m_opsLimit, m_memLimit);
    m_slots.release();
    // Checked only after the release, so that a throw never keeps a slot.
    if (result != 0)
        throw std::runtime_error("not enough memory to hash a password");
    return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password)
{
    m_slots.acquire();
    // Cost and salt are read from storedHash; a malformed hash gives false too.
    const bool matches = crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
    m_slots.release();
    return matches;
}

void PasswordHasher::verifyAgainstNothing(const std::string& password)
{
    verify(m_decoyHash, password);
}

} // namespace plenora::server
