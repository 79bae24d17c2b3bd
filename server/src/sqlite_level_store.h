/*
 * Declares one store template for every level nested under a parent, with the Level argument
 * fixing the record type and the instantiations listed at the end.
 */
#pragma once

#include "hierarchy_levels.h"
#include "level_store.h"
#include "server_clock.h"
#include "sqlite_connection_pool.h"

namespace plenora::server {

// The calls on one nested level (actions, sub-actions or tasks) in the SQLite store.
template <typename Level>
class SqliteLevelStore : public LevelStore<Level> {
public:
    using Record = typename Level::Record;

    SqliteLevelStore(SqliteConnectionPool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    std::optional<Record> item(std::int64_t userId, std::int64_t id) override;
    // Empty when nothing could be inserted under this parent for this user.
    std::optional<Record> create(std::int64_t userId, std::int64_t parentId, const ItemFields& fields) override;
    std::optional<Record> update(std::int64_t userId, std::int64_t id, const ItemFields& fields) override;
    bool remove(std::int64_t userId, std::int64_t id) override;
    std::optional<Record> setCompleted(std::int64_t userId, std::int64_t id, bool completed) override;

private:
    // Held by reference, like the clock: both must outlive the store.
    SqliteConnectionPool& m_pool;
    const ServerClock& m_clock;
};

// Stops including files from instantiating the class themselves; sqlite_level_store.cpp provides
// the single instantiation.
extern template class SqliteLevelStore<ActionLevel>;
extern template class SqliteLevelStore<SubActionLevel>;
extern template class SqliteLevelStore<TaskLevel>;

} // namespace plenora::server
