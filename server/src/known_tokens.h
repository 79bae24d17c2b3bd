#pragma once

#include "store_records.h"

#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace plenora::server {

// Access tokens that this instance has seen open an account, by digest, with their user:
// a request that brings one again may leave the check of its token to its own
// transactions (DeferredTokenCheck). Only a hint: such a token is still checked by the
// database for every request, so a token revoked through any instance is refused at once.
// Bounded: once full, it starts again from empty.
class KnownTokens {
public:
    explicit KnownTokens(std::size_t capacity = 16384) : m_capacity(capacity) {}

    // The user as the token's last check found them (without a data revision).
    std::optional<User> find(const std::string& tokenHash) const;
    void remember(const std::string& tokenHash, const User& user);
    void forget(const std::string& tokenHash);

private:
    const std::size_t m_capacity;
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, User> m_users;
};

} // namespace plenora::server
