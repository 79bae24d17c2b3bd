/*
 * Declares the store of projects, which hang from a user rather than from a parent item.
 */
#pragma once

#include "project_store.h"
#include "server_clock.h"
#include "sqlite_connection_pool.h"

namespace plenora::server {

// The projects in the SQLite store.
class SqliteProjectStore : public ProjectStore {
public:
    SqliteProjectStore(SqliteConnectionPool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    // Newest first, each with its actions but nothing deeper.
    std::vector<ProjectRecord> list(std::int64_t userId) override;
    std::optional<ProjectRecord> item(std::int64_t userId, std::int64_t projectId) override;
    // Not optional, unlike the nested levels' create(): there is no parent item to look for.
    ProjectRecord create(std::int64_t userId, const ProjectFields& fields) override;
    std::optional<ProjectRecord> update(std::int64_t userId, std::int64_t projectId,
                                        const ProjectFields& fields) override;
    bool remove(std::int64_t userId, std::int64_t projectId) override;

private:
    // Held by reference, like the clock: both must outlive the store.
    SqliteConnectionPool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
