#pragma once

#include "attempt_store.h"
#include "server_clock.h"

#include <chrono>
#include <optional>
#include <string>

namespace plenora::server {

// Counts attempts of one kind per key (an e-mail address, a client address) over a sliding
// window: once a key has `limit` attempts inside the window it must wait until the oldest
// of them leaves it. The attempts are kept in the store, so every server instance sharing
// it counts them together. Safe from any thread.
class AttemptThrottle {
public:
    AttemptThrottle(AttemptStore& store, std::string kind, const ServerClock& clock, int limit,
                    std::chrono::seconds window);

    // How long the key must wait before its next attempt, in whole seconds rounded up;
    // nothing when it may try now.
    std::optional<std::chrono::seconds> retryAfter(const std::string& key);
    // The tag tells attempts of one key apart, so that some of them can be forgotten.
    void record(const std::string& key, const std::string& tag = {});
    // Forgets the key's attempts that carry the tag.
    void forget(const std::string& key, const std::string& tag = {});

private:
    AttemptStore& m_store;
    const std::string m_kind;
    const ServerClock& m_clock;
    const int m_limit;
    const std::chrono::milliseconds m_window;
};

} // namespace plenora::server
