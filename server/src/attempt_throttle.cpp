#include "attempt_throttle.h"

#include <algorithm>

namespace plenora::server {

namespace {

// Keys whose attempts have all expired are swept after this many records, so that a flood
// of distinct keys cannot grow the table without bound.
constexpr std::size_t recordsBetweenSweeps = 1024;

} // namespace

AttemptThrottle::AttemptThrottle(const ServerClock& clock, int limit, std::chrono::seconds window)
    : m_clock(clock), m_limit(static_cast<std::size_t>(limit)), m_window(window)
{
}

std::optional<std::chrono::seconds> AttemptThrottle::retryAfter(const std::string& key)
{
    const auto now = m_clock.now();
    std::lock_guard lock(m_mutex);
    const auto found = m_attempts.find(key);
    if (found == m_attempts.end())
        return std::nullopt;
    dropExpired(found->second, now);
    if (found->second.size() < m_limit)
        return std::nullopt;
    const auto wait = found->second.front().time + m_window - now;
    return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
}

void AttemptThrottle::record(const std::string& key, const std::string& tag)
{
    const auto now = m_clock.now();
    std::lock_guard lock(m_mutex);
    if (++m_recordsSinceSweep >= recordsBetweenSweeps)
        forgetIdleKeys(now);
    auto& attempts = m_attempts[key];
    dropExpired(attempts, now);
    attempts.push_back(Attempt{now, tag});
    // Older attempts than the last `limit` can no longer decide anything.
    while (attempts.size() > m_limit)
        attempts.pop_front();
}

void AttemptThrottle::forget(const std::string& key, const std::string& tag)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_attempts.find(key);
    if (found == m_attempts.end())
        return;
    std::erase_if(found->second, [&tag](const Attempt& attempt) { return attempt.tag == tag; });
    if (found->second.empty())
        m_attempts.erase(found);
}

void AttemptThrottle::dropExpired(Attempts& attempts, std::chrono::system_clock::time_point now) const
{
    while (!attempts.empty() && attempts.front().time + m_window <= now)
        attempts.pop_front();
}

void AttemptThrottle::forgetIdleKeys(std::chrono::system_clock::time_point now)
{
    m_recordsSinceSweep = 0;
    for (auto entry = m_attempts.begin(); entry != m_attempts.end();) {
        dropExpired(entry->second, now);
        entry = entry->second.empty() ? m_attempts.erase(entry) : std::next(entry);
    }
}

} // namespace plenora::server
