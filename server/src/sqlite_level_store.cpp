/*
 * Reads and writes the items below a project, leaving plain reads, updates and removals to
 * sqlite_hierarchy. Creating and completing also run the completion rules, which act through a
 * cascade on the writer's own connection; the item is then reloaded and the whole committed
 * together.
 */
#include "sqlite_level_store.h"

#include "completion_rules.h"
#include "sqlite_completion.h"
#include "sqlite_hierarchy.h"

namespace plenora::server {

template <typename Level>
auto SqliteLevelStore<Level>::item(std::int64_t userId, std::int64_t id) -> std::optional<Record>
{
    return sqlite_hierarchy::readItem<Level>(m_pool, userId, id);
}

template <typename Level>
auto SqliteLevelStore<Level>::create(std::int64_t userId, std::int64_t parentId, const ItemFields& fields)
    -> std::optional<Record>
{
    SqliteConnectionPool::Writer db(m_pool);
    // One timestamp serves both the insert and the cascade, so that they carry the same time.
    const std::string now = m_clock.timestamp();
    const auto id = sqlite_hierarchy::insertUnder<Level>(*db, userId, parentId, fields, now);
    if (!id)
        return std::nullopt;
    SqliteCompletion cascade(*db, now);
    completion_rules::itemAdded<Level>(cascade, *id);
    // Loaded after the rules have run, so that the returned record shows what they changed.
    auto created = sqlite_hierarchy::loadTree<Level>(*db, userId, *id);
    db.commit();
    return created;
}

template <typename Level>
auto SqliteLevelStore<Level>::update(std::int64_t userId, std::int64_t id, const ItemFields& fields)
    -> std::optional<Record>
{
    return sqlite_hierarchy::updateItem<Level>(m_pool, m_clock, userId, id, fields);
}

template <typename Level>
bool SqliteLevelStore<Level>::remove(std::int64_t userId, std::int64_t id)
{
    return sqlite_hierarchy::removeItem<Level>(m_pool, userId, id);
}

template <typename Level>
auto SqliteLevelStore<Level>::setCompleted(std::int64_t userId, std::int64_t id, bool completed)
    -> std::optional<Record>
{
    SqliteConnectionPool::Writer db(m_pool);
    // The rules receive the item as it was before the change.
    const auto item = sqlite_hierarchy::loadOwned<Level>(*db, userId, id);
    if (!item)
        return std::nullopt;
    SqliteCompletion cascade(*db, m_clock.timestamp());
    completion_rules::setCompleted<Level>(cascade, *item, completed);
    auto changed = sqlite_hierarchy::loadTree<Level>(*db, userId, id);
    db.commit();
    return changed;
}

// The method bodies are visible only in this file, so a level without a line here, and its extern
// twin in the header, would fail to link.
template class SqliteLevelStore<ActionLevel>;
template class SqliteLevelStore<SubActionLevel>;
template class SqliteLevelStore<TaskLevel>;

} // namespace plenora::server
