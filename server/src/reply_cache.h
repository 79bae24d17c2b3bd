#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plenora::server {

// Reply bodies of the heaviest reads, kept with the data revision they were computed at.
// A body is served again only while the user's revision is unchanged; the revision lives
// in the store, so writes by any server process sharing it make the copy stale. The least
// recently used bodies go first once the cache holds more than its byte budget.
class ReplyCache {
public:
    explicit ReplyCache(std::size_t maximumBytes) : m_maximumBytes(maximumBytes) {}

    std::shared_ptr<const std::string> find(const std::string& key, std::int64_t revision);
    void store(const std::string& key, std::int64_t revision, std::shared_ptr<const std::string> body);

private:
    struct Entry {
        std::string key;
        std::int64_t revision = 0;
        std::shared_ptr<const std::string> body;
    };

    void evictOverBudget();

    std::mutex m_mutex;
    std::size_t m_maximumBytes;
    std::size_t m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

} // namespace plenora::server
