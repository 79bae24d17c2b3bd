#pragma once

#include "account_store.h"
#include "attempt_store.h"
#include "change_feed.h"
#include "dashboard_store.h"
#include "hierarchy_levels.h"
#include "idempotency_store.h"
#include "level_store.h"
#include "project_store.h"

#include <type_traits>

namespace plenora::server {

// Everything the server keeps, by concern. Each call is one transaction: it happens whole
// or not at all. Every call that names an item also takes the id of the user asking, and
// answers as if the item did not exist when another user owns it. The store applies the
// hierarchy's rules (cascades, completion); the callers validate the values first. Nothing
// that several server instances sharing the database must agree on is kept in memory, save
// what the database shows is unchanged since it was read (AccountStore::commitMark).
class Store {
public:
    virtual ~Store() = default;

    virtual AccountStore& accounts() = 0;
    virtual ProjectStore& projects() = 0;
    virtual LevelStore<ActionLevel>& actions() = 0;
    virtual LevelStore<SubActionLevel>& subActions() = 0;
    virtual LevelStore<TaskLevel>& tasks() = 0;
    virtual DashboardStore& dashboard() = 0;
    virtual AttemptStore& attempts() = 0;
    // Replies kept under the idempotency keys of write requests.
    virtual IdempotencyStore& idempotency() = 0;
    // Committed changes of users' data, as they happen.
    virtual ChangeFeed& changes() = 0;
    // Whether the database answers now: what a load balancer asks before sending requests.
    virtual bool isReachable() = 0;

    // The calls on one level, for code written once for every level.
    template <typename Level>
    auto& of()
    {
        if constexpr (std::is_same_v<Level, ProjectLevel>)
            return projects();
        else if constexpr (std::is_same_v<Level, ActionLevel>)
            return actions();
        else if constexpr (std::is_same_v<Level, SubActionLevel>)
            return subActions();
        else
            return tasks();
    }
};

} // namespace plenora::server
