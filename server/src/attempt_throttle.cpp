/*
 * Decides from stored attempt times whether a key has used up its limit within the sliding window.
 * retryAfter() only reads, so callers ask it first and call record() for the attempts that count.
 * Both compute the same window start, so record() expires only what retryAfter() would no longer
 * see.
 */
#include "attempt_throttle.h"

#include <algorithm>

namespace plenora::server {

namespace {

std::int64_t millisecondsOf(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

} // namespace

AttemptThrottle::AttemptThrottle(AttemptStore& store, std::string kind, const ServerClock& clock, int limit,
                                 std::chrono::seconds window)
    : m_store(store), m_kind(std::move(kind)), m_clock(clock), m_limit(limit), m_window(window)
{
}

std::optional<std::chrono::seconds> AttemptThrottle::retryAfter(const std::string& key)
{
    const std::int64_t now = millisecondsOf(m_clock.now());
    // An attempt exactly one window old has left it.
    const auto latest = m_store.latestAttempts(m_kind, key, now - m_window.count() + 1, m_limit);
    if (static_cast<int>(latest.size()) < m_limit)
        return std::nullopt;
    // The list is newest first and capped at the limit, so its last entry is the one whose expiry
    // frees a place. The limit must be at least 1 for that entry to exist. With a 900 s window and
    // an attempt 899.5 s old, 500 ms remain, given as 1 s.
    const std::chrono::milliseconds wait(latest.back() + m_window.count() - now);
    return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
}

void AttemptThrottle::record(const std::string& key, const std::string& tag)
{
    const std::int64_t now = millisecondsOf(m_clock.now());
    m_store.addAttempt(m_kind, key, tag, now, now - m_window.count() + 1);
}

void AttemptThrottle::forget(const std::string& key, const std::string& tag)
{
    m_store.forgetAttempts(m_kind, key, tag);
}

} // namespace plenora::server
