#pragma once

#include "server_clock.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace plenora::server {

// Counts attempts per key (an e-mail address, a client address) over a sliding window:
// once a key has `limit` attempts inside the window it must wait until the oldest of them
// leaves it. Safe from any thread.
class AttemptThrottle {
public:
    AttemptThrottle(const ServerClock& clock, int limit, std::chrono::seconds window);

    // How long the key must wait before its next attempt, in whole seconds rounded up;
    // nothing when it may try now.
    std::optional<std::chrono::seconds> retryAfter(const std::string& key);
    // The tag tells attempts of one key apart, so that some of them can be forgotten.
    void record(const std::string& key, const std::string& tag = {});
    // Forgets the key's attempts that carry the tag.
    void forget(const std::string& key, const std::string& tag = {});

private:
    struct Attempt {
        std::chrono::system_clock::time_point time;
        std::string tag;
    };
    using Attempts = std::deque<Attempt>;

    void dropExpired(Attempts& attempts, std::chrono::system_clock::time_point now) const;
    void forgetIdleKeys(std::chrono::system_clock::time_point now);

    const ServerClock& m_clock;
    const std::size_t m_limit;
    const std::chrono::seconds m_window;
    std::mutex m_mutex;
    std::unordered_map<std::string, Attempts> m_attempts;
    std::size_t m_recordsSinceSweep = 0;
};

} // namespace plenora::server
