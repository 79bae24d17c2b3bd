#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plenora::server {

// Attempts at what the server limits over time (sign-ins, registrations), counted by kind
// and key where every server instance sharing the database sees them. Times are
// milliseconds since the epoch.
class AttemptStore {
public:
    virtual ~AttemptStore() = default;

    // The times of the key's latest `limit` attempts made at or after `since`, newest first.
    virtual std::vector<std::int64_t> latestAttempts(const std::string& kind, const std::string& key,
                                                     std::int64_t since, int limit) = 0;
    // Records an attempt made at `at`, and drops every attempt of the kind made before
    // `expiredBefore`, which can no longer decide anything.
    virtual void addAttempt(const std::string& kind, const std::string& key, const std::string& tag,
                            std::int64_t at, std::int64_t expiredBefore) = 0;
    // Forgets the key's attempts that carry the tag.
    virtual void forgetAttempts(const std::string& kind, const std::string& key, const std::string& tag) = 0;
};

} // namespace plenora::server
