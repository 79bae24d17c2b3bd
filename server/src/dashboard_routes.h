#pragma once

#include "route_table.h"
#include "server_clock.h"
#include "dashboard_store.h"

namespace plenora::server {

// The dashboard's counts and due tasks, and the calendar of tasks by due date.
class DashboardRoutes {
public:
    DashboardRoutes(DashboardStore& store, const ServerClock& clock) : m_store(store), m_clock(clock) {}

    void install(RouteTable& routes);

private:
    Reply stats(const User& user);
    Reply upcoming(const User& user);
    Reply calendar(const HttpRequest& request, const User& user);

    DashboardStore& m_store;
    const ServerClock& m_clock;
};

} // namespace plenora::server
