#pragma once

#include "completion_rules.h"
#include "hierarchy_levels.h"
#include "level_store.h"
#include "server_clock.h"
#include "sql_completion.h"
#include "sql_hierarchy.h"

namespace plenora::server {

// The calls on one nested level (actions, sub-actions or tasks) in the database of Pool.
template <typename Pool, typename Level>
class SqlLevelStore : public LevelStore<Level> {
public:
    using Record = typename Level::Record;

    SqlLevelStore(Pool& pool, const ServerClock& clock) : m_pool(pool), m_clock(clock) {}

    std::optional<Record> item(std::int64_t userId, std::int64_t id) override
    {
        return sql_hierarchy::readItem<Level>(m_pool, userId, id);
    }

    std::optional<Record> create(std::int64_t userId, std::int64_t parentId, const ItemFields& fields) override
    {
        return m_pool.writeUserData(userId, [&](auto& db) -> std::optional<Record> {
            const std::string now = m_clock.timestamp();
            const auto id = sql_hierarchy::insertUnder<Level>(db, userId, parentId, fields, now);
            if (!id)
                return std::nullopt;
            SqlCompletion cascade(db, now);
            completion_rules::itemAdded<Level>(cascade, *id);
            return sql_hierarchy::loadTree<Level>(db, userId, *id);
        });
    }

    std::optional<Record> update(std::int64_t userId, std::int64_t id, const ItemFields& fields) override
    {
        return sql_hierarchy::updateItem<Level>(m_pool, m_clock, userId, id, fields);
    }

    bool remove(std::int64_t userId, std::int64_t id) override
    {
        return sql_hierarchy::removeItem<Level>(m_pool, userId, id);
    }

    std::optional<Record> setCompleted(std::int64_t userId, std::int64_t id, bool completed) override
    {
        return m_pool.writeUserData(userId, [&](auto& db) -> std::optional<Record> {
            const auto item = sql_hierarchy::loadOwned<Level>(db, userId, id);
            if (!item)
                return std::nullopt;
            SqlCompletion cascade(db, m_clock.timestamp());
            completion_rules::setCompleted<Level>(cascade, *item, completed);
            return sql_hierarchy::loadTree<Level>(db, userId, id);
        });
    }

private:
    Pool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
