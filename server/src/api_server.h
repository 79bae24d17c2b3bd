#pragma once

#include "auth_routes.h"
#include "dashboard_routes.h"
#include "hierarchy_routes.h"
#include "password_hasher.h"
#include "reply_cache.h"
#include "route_table.h"
#include "server_clock.h"
#include "store.h"

#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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
        // Memory for reply bodies served again while the data is unchanged.
        std::size_t replyCacheBytes = 64 * 1024 * 1024;
        // How long a token opens its account; zero days: until it is revoked.
        std::chrono::days tokenLifetime{0};
        // Addresses of load balancers in front of the server, whose X-Forwarded-For header
        // names the client: sign-in and registration limits then count that client rather
        // than the balancer. From any other address the header is ignored, since a client
        // could write anything in it.
        std::vector<std::string> trustedProxies;
    };

    ApiServer(Store& store, const ServerClock& clock, PasswordHasher& hasher, Settings settings);

    // Port 0 binds a free port. Gives the bound port, or nothing when binding fails.
    std::optional<int> bind(const std::string& host, int port);
    // Serves until stop(), then returns once the requests under way are answered; false
    // when it could not serve at all.
    bool listen();
    // Stops accepting connections. Safe from any thread.
    void stop();
    bool isRunning() const;

private:
    // Lets the listening socket queue more than the library's five pending connections.
    class HttpServer : public httplib::Server {
    public:
        void widenBacklog();
    };

    // The route objects are captured by the handlers, so they live as long as the server.
    HttpServer m_http;
    ReplyCache m_cache;
    RouteTable m_routes;
    AuthRoutes m_auth;
    HierarchyRoutes m_hierarchy;
    DashboardRoutes m_dashboard;
};

} // namespace plenora::server
