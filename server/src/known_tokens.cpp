#include "known_tokens.h"

#include <mutex>

namespace plenora::server {

std::optional<User> KnownTokens::find(const std::string& tokenHash) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_users.find(tokenHash);
    if (found == m_users.end())
        return std::nullopt;
    return found->second;
}

void KnownTokens::remember(const std::string& tokenHash, const User& user)
{
    User kept = user;
    // Its revision is old by the next request: a cached reply needs the database's.
    kept.dataRevision = 0;
    const std::lock_guard lock(m_mutex);
    if (m_users.size() >= m_capacity && !m_users.contains(tokenHash))
        m_users.clear();
    m_users.insert_or_assign(tokenHash, std::move(kept));
}

void KnownTokens::forget(const std::string& tokenHash)
{
    const std::lock_guard lock(m_mutex);
    m_users.erase(tokenHash);
}

} // namespace plenora::server
