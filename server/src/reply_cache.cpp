#include "reply_cache.h"

namespace plenora::server {

std::shared_ptr<const std::string> ReplyCache::find(const std::string& key, std::int64_t revision)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end() || found->second->revision != revision)
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->body;
}

void ReplyCache::store(const std::string& key, std::int64_t revision, std::shared_ptr<const std::string> body)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_bytes -= found->second->body->size();
        m_entries.erase(found->second);
        m_index.erase(found);
    }
    m_bytes += body->size();
    m_entries.push_front(Entry{key, revision, std::move(body)});
    m_index.emplace(key, m_entries.begin());
    evictOverBudget();
}

void ReplyCache::evictOverBudget()
{
    while (m_bytes > m_maximumBytes && !m_entries.empty()) {
        m_bytes -= m_entries.back().body->size();
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}

} // namespace plenora::server
