#pragma once

#include "auth_routes.h"
#include "connection_registry.h"
#include "dashboard_routes.h"
#include "event_streams.h"
#include "hierarchy_routes.h"
#include "password_hasher.h"
#include "reply_cache.h"
#include "route_table.h"
#include "server_clock.h"
#include "store.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plenora::server {

// The REST service: every route under /api, on an event-driven HTTP server. A few I/O
// threads accept connections and read and write their bytes (HttpSession); the routes run
// on a pool of their own, as many at once as the store has connections, so a client that is
// slow to send or to read costs a socket and a little memory, never a thread. Only a kept
// reply that the store confirms without waiting is sent by the I/O thread itself. Bind, then
// listen (which blocks until stop()).
class ApiServer {
public:
    struct Settings {
        // Requests served at the same moment: as many as the store has connections to serve
        // them with.
        int workerThreads = 8;
        // Memory for reply bodies served again while the data is unchanged.
        std::size_t replyCacheBytes = 64 * 1024 * 1024;
        // How long a token opens its account; zero days: until it is revoked.
        std::chrono::days tokenLifetime{0};
        // Addresses of load balancers in front of the server, whose X-Forwarded-For header
        // names the client: sign-in and registration limits then count that client rather
        // than the balancer. From any other address the header is ignored, since a client
        // could write anything in it.
        std::vector<std::string> trustedProxies;
        // Threads reading and writing connections; zero: one per processor core.
        int ioThreads = 0;
        // Connections open at once; those beyond get a 503 and are closed.
        int maximumConnections = 10000;
        // How often an event stream with nothing to tell sends a comment.
        std::chrono::milliseconds eventPingInterval = std::chrono::seconds(25);
    };

    ApiServer(Store& store, const ServerClock& clock, PasswordHasher& hasher, Settings settings);
    ~ApiServer();

    // Port 0 binds a free port. Gives the bound port, or nothing when binding fails.
    std::optional<int> bind(const std::string& host, int port);
    // Serves until stop(), then returns once the requests under way are answered (or
    // HttpLimits::stopGrace has passed); false when it could not serve at all.
    bool listen();
    // Stops accepting connections, closes the idle ones and lets the others finish the request
    // under way. Safe from any thread.
    void stop();
    bool isRunning() const;

private:
    void accept();
    void onAccepted(boost::asio::ip::tcp::socket socket);
    // A connection beyond the maximum: told so in an envelope, then closed.
    static void turnAway(boost::asio::ip::tcp::socket socket);
    void beginStop();

    // Connections left when the I/O threads stop are destroyed with the I/O context: what
    // they give back on the way (their slot, their place among the streams) is declared
    // before it, so that it outlives it.
    Settings m_settings;
    ConnectionRegistry m_connections;
    ReplyCache m_cache;
    RouteTable m_routes;
    boost::asio::thread_pool m_storeWork;
    EventStreams m_events;
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_acceptRetry;
    boost::asio::steady_timer m_stopTimer;
    AuthRoutes m_auth;
    HierarchyRoutes m_hierarchy;
    DashboardRoutes m_dashboard;
    std::atomic<bool> m_running{false};
    bool m_stopping = false;
};

} // namespace plenora::server
