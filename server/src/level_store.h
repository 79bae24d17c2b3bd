#pragma once

#include "store_records.h"

#include <cstdint>
#include <optional>

namespace plenora::server {

// The calls on one of the nested levels (ActionLevel, SubActionLevel, TaskLevel of
// hierarchy_levels.h), alike for the three. Each answers with the item as a read shows it:
// with its children and theirs, as far as the levels go.
template <typename Level>
class LevelStore {
public:
    using Record = typename Level::Record;

    virtual ~LevelStore() = default;

    virtual std::optional<Record> item(std::int64_t userId, std::int64_t id) = 0;
    // Nothing when the parent does not exist or is someone else's. fields.name is set.
    virtual std::optional<Record> create(std::int64_t userId, std::int64_t parentId, const ItemFields& fields) = 0;
    virtual std::optional<Record> update(std::int64_t userId, std::int64_t id, const ItemFields& fields) = 0;
    virtual bool remove(std::int64_t userId, std::int64_t id) = 0;
    virtual std::optional<Record> setCompleted(std::int64_t userId, std::int64_t id, bool completed) = 0;
};

} // namespace plenora::server
