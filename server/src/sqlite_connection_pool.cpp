/*
 * Keeps the idle connections in a vector under one mutex: leasing pops from its back, and the end
 * of a lease pushes the connection back and wakes one waiter. A lease refers to its pool, which
 * must outlive it. For writes, a user's revision is noted before the work and compared after it,
 * which gives the changes to publish once the commit succeeds.
 */
#include "sqlite_connection_pool.h"

#include <algorithm>

namespace plenora::server {

SqliteConnectionPool::SqliteConnectionPool(ChangeFeed& changes, const std::string& path, int size)
    : m_changes(changes), m_path(path)
{
    for (int i = 0; i < size; ++i)
        m_idle.push_back(std::make_unique<SqliteConnection>(path));
}

void SqliteConnectionPool::watchCommits()
{
    m_commitWatch = std::make_unique<SqliteCommitWatch>(m_path);
}

SqliteConnectionPool::Lease SqliteConnectionPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_idle.empty(); });
    auto connection = std::move(m_idle.back());
    m_idle.pop_back();
    return Lease(*this, std::move(connection));
}

std::optional<SqliteConnectionPool::Lease> SqliteConnectionPool::tryAcquire()
{
    std::unique_lock lock(m_mutex);
    if (m_idle.empty())
        return std::nullopt;
    auto connection = std::move(m_idle.back());
    m_idle.pop_back();
    lock.unlock();
    // Built in place, as a Lease can be neither copied nor moved.
    return std::optional<Lease>(std::in_place, *this, std::move(connection));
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
    m_pool.m_released.notify_one();
}

void SqliteConnectionPool::Joined::noteUser(std::int64_t userId)
{
    // One entry per user: with 7 noted and later writes reaching 9, a second entry of 8 would list
    // 9 twice.
    if (std::any_of(revisionsBefore.begin(), revisionsBefore.end(),
                    [userId](const auto& noted) { return noted.first == userId; }))
        return;
    revisionsBefore.emplace_back(userId, revisionOf(*connection, userId));
}

SqliteConnectionPool::Revisions SqliteConnectionPool::Joined::movedRevisions()
{
    Revisions moved;
    for (const auto& [userId, before] : revisionsBefore) {
        // Read on the writing connection, so it sees the transaction's own uncommitted changes.
        const std::int64_t after = revisionOf(*connection, userId);
        if (after != before)
            moved.emplace_back(userId, after);
    }
    return moved;
}

std::int64_t SqliteConnectionPool::revisionOf(SqliteConnection& db, std::int64_t userId)
{
    auto row = db.statement("SELECT data_revision FROM users WHERE id = ?1");
    row.bind(1, userId);
    // A missing user counts as 0, so deleting one noted at 7 gives a move to 0.
    return row.step() ? row.integer(0) : 0;
}

} // namespace plenora::server
