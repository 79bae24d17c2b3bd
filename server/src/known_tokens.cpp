/*
 * Lookups share the lock and changes take it alone; a found check stays valid for its holder after
 * being replaced, forgotten or cleared.
 */
#include "known_tokens.h"

#include <mutex>

namespace plenora::server {

std::shared_ptr<const KnownTokens::Check> KnownTokens::find(const std::string& tokenHash) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_checks.find(tokenHash);
    return found == m_checks.end() ? nullptr : found->second;
}

void KnownTokens::remember(const std::string& tokenHash, Check check)
{
    if (!check.mark)
        check.grant.user.dataRevision = 0;
    // Allocated before locking, so lookups wait only for the map's change.
    auto kept = std::make_shared<const Check>(std::move(check));
    const std::lock_guard lock(m_mutex);
    // With capacity 2 and a, b kept, remembering a replaces it; remembering c leaves only c.
    if (m_checks.size() >= m_capacity && !m_checks.contains(tokenHash))
        m_checks.clear();
    m_checks.insert_or_assign(tokenHash, std::move(kept));
}

void KnownTokens::forget(const std::string& tokenHash)
{
    const std::lock_guard lock(m_mutex);
    m_checks.erase(tokenHash);
}

} // namespace plenora::server
