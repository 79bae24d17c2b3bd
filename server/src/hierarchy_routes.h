#pragma once

#include "route_table.h"
#include "store.h"

namespace plenora::server {

// The project hierarchy: projects, actions, sub-actions and tasks, with their reads,
// creation, partial updates, deletion, completion and reopening.
class HierarchyRoutes {
public:
    explicit HierarchyRoutes(Store& store) : m_store(store) {}

    void install(RouteTable& routes);

private:
    // The routes of one item of Level (hierarchy_levels.h) and the creation of one under
    // its parent.
    template <typename Level>
    void installLevel(RouteTable& routes);

    Store& m_store;
};

} // namespace plenora::server
