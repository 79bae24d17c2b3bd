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
        return sql_hierarchy::writeItem<Level>(m_pool, userId, [&](auto& db) {
            const std::string now = m_clock.timestamp();
            // The parent reopens first, so that the insert, which gives the reply, is the
            // last statement: under another user's parent, neither changes anything.
            SqlCompletion cascade(db, userId, now);
            completion_rules::itemAdded<Level>(cascade, parentId);
            db.commitWithNextWait();
            return sql_hierarchy::insertUnder<Level>(db, userId, parentId, fields, now);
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
        return sql_hierarchy::writeItem<Level>(m_pool, userId, [&](auto& db) {
            SqlCompletion cascade(db, userId, m_clock.timestamp());
            completion_rules::setCompleted<Level>(cascade, id, completed);
            return sql_hierarchy::loadTree<Level>(db, userId, id, sql_hierarchy::ReadEnds::Write);
        });
    }

private:
    Pool& m_pool;
    const ServerClock& m_clock;
};

} // namespace plenora::server
