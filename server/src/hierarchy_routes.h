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
    void installProjects(RouteTable& routes);
    void installActions(RouteTable& routes);
    void installSubActions(RouteTable& routes);
    void installTasks(RouteTable& routes);

    Store& m_store;
};

} // namespace plenora::server
