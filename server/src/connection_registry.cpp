/*
 * Counts connections by the entries of one map and, at shutdown, stops the live ones and reports
 * when the map is empty. reserve() adds an entry, hold() ties a connection to it, and the slot's
 * destructor removes it. One mutex guards the map, the stopping flag and the callback; it is not
 * recursive, so connections and callbacks are called after it is let go.
 */
#include "connection_registry.h"

#include <vector>

namespace plenora::server {

ConnectionRegistry::Slot::Slot(Slot&& other) noexcept : m_registry(other.m_registry), m_id(other.m_id)
{
    // Keeps the moved-from slot from giving the same place back.
    other.m_registry = nullptr;
}

ConnectionRegistry::Slot::~Slot()
{
    if (m_registry)
        m_registry->release(m_id);
}

void ConnectionRegistry::Slot::hold(const std::weak_ptr<Connection>& connection)
{
    bool stopping = false;
    {
        const std::lock_guard lock(m_registry->m_mutex);
        m_registry->m_connections[m_id] = connection;
        // Read under the lock that stores the connection: either stopAll() finds it in the map or
        // the flag is seen here.
        stopping = m_registry->m_stopping;
    }
    if (stopping) {
        if (const auto held = connection.lock())
            held->stop();
    }
}

std::optional<ConnectionRegistry::Slot> ConnectionRegistry::reserve()
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping || m_connections.size() >= m_maximum)
        return std::nullopt;
    const std::uint64_t id = ++m_lastId;
    m_connections.emplace(id, std::weak_ptr<Connection>());
    return Slot(*this, id);
}

void ConnectionRegistry::stopAll(std::function<void()> emptied)
{
    // Outlives the locked block: dropping a last reference may destroy a slot, and release() takes
    // the mutex.
    std::vector<std::shared_ptr<Connection>> open;
    std::function<void()> emptiedNow;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_connections.empty())
            emptiedNow = std::move(emptied);
        else
            m_emptied = std::move(emptied);
        for (const auto& [id, connection] : m_connections) {
            if (auto held = connection.lock())
                open.push_back(std::move(held));
        }
    }
    if (emptiedNow)
        emptiedNow();
    for (const auto& connection : open)
        connection->stop();
}

void ConnectionRegistry::release(std::uint64_t id)
{
    std::function<void()> emptied;
    {
        const std::lock_guard lock(m_mutex);
        m_connections.erase(id);
        if (m_stopping && m_connections.empty())
            emptied = std::move(m_emptied);
    }
    if (emptied)
        emptied();
}

} // namespace plenora::server
