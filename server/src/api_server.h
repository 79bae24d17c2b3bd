#pragma once

#include "auth_routes.h"
#include "dashboard_routes.h"
#include "hierarchy_routes.h"
#include "password_hasher.h"
#include "route_table.h"
#include "server_clock.h"
#include "store.h"

#include <httplib.h>

#include <string>

namespace plenora::server {

// The REST service: every route under /api on a cpp-httplib server, each request served
// on a thread of its pool. Bind, then listen (which blocks until stop()).
class ApiServer {
public:
    // Largest request body accepted; larger ones get 413.
    static constexpr std::size_t maximumBodyBytes = 1024 * 1024;

    struct Settings {
        // Threads serving connections. A kept-alive connection holds its thread, so this
        // bounds how many clients are served at the same moment.
        int workerThreads = 64;
    };

    ApiServer(Store& store, const ServerClock& clock, PasswordHasher& hasher, Settings settings);

    // Port 0 binds a free port. Gives the bound port, or nothing when binding fails.
    std::optional<int> bind(const std::string& host, int port);
    // Serves until stop(); false when it could not serve at all.
    bool listen();
    // Stops accepting and returns once the requests under way are answered. Any thread.
    void stop();
    bool isRunning() const;

private:
    // The route objects are captured by the handlers, so they live as long as the server.
    httplib::Server m_http;
    RouteTable m_routes;
    AuthRoutes m_auth;
    HierarchyRoutes m_hierarchy;
    DashboardRoutes m_dashboard;
};

} // namespace plenora::server
