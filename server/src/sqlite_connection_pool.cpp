/*
 * Opens all connections up front and lends them out one at a time: acquire blocks while none is
 * idle, and a Lease returns its connection on destruction. The pool must therefore outlive its
 * leases.
 */
#include "sqlite_connection_pool.h"

namespace plenora::server {

SqliteConnectionPool::SqliteConnectionPool(const std::string& path, int size)
{
    for (int i = 0; i < size; ++i)
        m_idle.push_back(std::make_unique<SqliteConnection>(path));
}

SqliteConnectionPool::Lease SqliteConnectionPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_idle.empty(); });
    auto connection = std::move(m_idle.back());
    m_idle.pop_back();
    return Lease(*this, std::move(connection));
}

SqliteConnectionPool::Lease::Lease(SqliteConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
    : m_pool(pool), m_connection(std::move(connection))
{
}

SqliteConnectionPool::Lease::~Lease()
{
    {
        std::lock_guard lock(m_pool.m_mutex);
        m_pool.m_idle.push_back(std::move(m_connection));
    }
    // Notified after the lock is released, so the woken thread can take it at once.
    m_pool.m_released.notify_one();
}

} // namespace plenora::server
