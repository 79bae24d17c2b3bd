#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace plenora::server {

// Tells whoever listens (the event streams of GET /api/events) that a user's data moved to a
// new revision, once the change is committed: through this instance, or, on a database that
// several instances share, through another one. Listeners run on the thread that publishes, so
// they only hand the news on (post to an I/O context) and never block.
class ChangeFeed {
public:
    using Listener = std::function<void(std::int64_t userId, std::int64_t revision)>;
    using Subscription = std::uint64_t;

    Subscription subscribe(Listener listener)
    {
        const std::lock_guard lock(m_mutex);
        const Subscription id = ++m_lastSubscription;
        m_listeners.emplace(id, std::move(listener));
        return id;
    }

    void unsubscribe(Subscription subscription)
    {
        const std::lock_guard lock(m_mutex);
        m_listeners.erase(subscription);
    }

    // Called by the store after a commit moved the user's revision (or when another instance's
    // notice of one arrives).
    void publish(std::int64_t userId, std::int64_t revision)
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [id, listener] : m_listeners)
            listener(userId, revision);
    }

private:
    std::mutex m_mutex;
    std::map<Subscription, Listener> m_listeners;
    Subscription m_lastSubscription = 0;
};

} // namespace plenora::server
