#include "api_server.h"

#include "api_error.h"
#include "http_limits.h"
#include "http_session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace plenora::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// One per processor core the process may run on: taskset and container limits narrow that
// below the machine's count.
int ioThreadCount(int asked)
{
    if (asked > 0)
        return asked;
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

constexpr std::chrono::milliseconds acceptRetryDelay{50};

} // namespace

ApiServer::ApiServer(Store& store, const ServerClock& clock, PasswordHasher& hasher, Settings settings)
    : m_settings(std::move(settings))
    , m_connections(static_cast<std::size_t>(std::max(1, m_settings.maximumConnections)))
    , m_cache(m_settings.replyCacheBytes)
    , m_routes(store.accounts(), store.idempotency(), m_cache, clock, m_settings.tokenLifetime)
    , m_storeWork(static_cast<std::size_t>(std::max(1, m_settings.workerThreads)))
    , m_events(store.changes(), m_io, m_routes, m_storeWork, m_settings.eventPingInterval)
    // Accepting and stopping take turns on one strand.
    , m_acceptor(asio::make_strand(m_io))
    , m_acceptRetry(m_acceptor.get_executor())
    , m_stopTimer(m_acceptor.get_executor())
    , m_auth(store.accounts(), store.attempts(), hasher, clock, m_settings.trustedProxies,
             [this](const std::string& tokenHash) {
                 m_routes.forgetToken(tokenHash);
                 m_events.endStreamsOfToken(tokenHash);
             })
    , m_hierarchy(store)
    , m_dashboard(store.dashboard(), clock)
{
    // The load balancer's question: may requests be sent here? Only when the database answers.
    m_routes.publicGet("/api/health", [&store](const HttpRequest&) {
        if (!store.isReachable())
            throw ApiError(503, "Base de données injoignable.");
        return Reply{200, "Service disponible.", nullptr};
    });
    m_auth.install(m_routes);
    m_hierarchy.install(m_routes);
    m_dashboard.install(m_routes);
    m_routes.eventStream("/api/events");
    m_events.start();
}

ApiServer::~ApiServer()
{
    // The feed may publish from the store's threads until then, and its news go to m_io.
    m_events.stop();
    m_storeWork.join();
}

std::optional<int> ApiServer::bind(const std::string& host, int port)
{
    boost::system::error_code error;
    tcp::resolver resolver(m_io);
    const auto endpoints = resolver.resolve(host, std::to_string(port),
                                            tcp::resolver::numeric_service | tcp::resolver::passive, error);
    if (error || endpoints.empty())
        return std::nullopt;
    const tcp::endpoint endpoint = *endpoints.begin();
    m_acceptor.open(endpoint.protocol(), error);
    // A restart binds at once, while the old connections linger; SO_REUSEPORT is left off, since
    // it would let a second server bind the same port and silently take half the requests.
    if (!error)
        m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    // Many clients connecting at once (a browser, several desktop clients, a load test) would
    // otherwise see their connections dropped and retried a second later.
    if (!error)
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        return std::nullopt;
    }
    return m_acceptor.local_endpoint().port();
}

bool ApiServer::listen()
{
    if (!m_acceptor.is_open())
        return false;
    accept();
    m_running = true;
    std::vector<std::thread> threads;
    for (int i = 1; i < ioThreadCount(m_settings.ioThreads); ++i)
        threads.emplace_back([this] { m_io.run(); });
    m_io.run();
    for (auto& thread : threads)
        thread.join();
    // Requests whose answer came too late are finished by the store before it closes.
    m_storeWork.join();
    m_running = false;
    return true;
}

void ApiServer::accept()
{
    m_acceptor.async_accept(asio::make_strand(m_io), [this](const boost::system::error_code& error, tcp::socket socket) {
        if (m_stopping || !m_acceptor.is_open())
            return;
        if (!error) {
            onAccepted(std::move(socket));
            accept();
            return;
        }
        // Out of file descriptors or the like: accepting again at once would only spin until
        // some connections close.
        m_acceptRetry.expires_after(acceptRetryDelay);
        m_acceptRetry.async_wait([this](const boost::system::error_code& waitError) {
            if (!waitError && !m_stopping)
                accept();
        });
    });
}

void ApiServer::onAccepted(tcp::socket socket)
{
    auto slot = m_connections.reserve();
    if (!slot) {
        turnAway(std::move(socket));
        return;
    }
    std::make_shared<HttpSession>(std::move(socket), std::move(*slot),
                                  HttpSession::Services{m_routes, m_storeWork, m_events})
        ->start();
}

void ApiServer::turnAway(tcp::socket socket)
{
    HttpResponse response;
    RouteTable::writeEnvelope(response, 503, HttpSession::refusalMessage(503), nullptr);
    auto text = std::make_shared<std::string>("HTTP/1.1 503 Service Unavailable\r\nContent-Type: "
                                              + std::string(response.contentType) + "\r\nRetry-After: 1\r\nConnection: close\r\n"
                                              + "Content-Length: " + std::to_string(response.body.size())
                                              + "\r\n\r\n" + response.body);
    auto held = std::make_shared<tcp::socket>(std::move(socket));
    asio::async_write(*held, asio::buffer(*text), [held, text](const boost::system::error_code&, std::size_t) {
        boost::system::error_code ignored;
        held->shutdown(tcp::socket::shutdown_both, ignored);
        held->close(ignored);
    });
}

void ApiServer::stop()
{
    asio::post(m_acceptor.get_executor(), [this] { beginStop(); });
}

void ApiServer::beginStop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
    m_stopTimer.expires_after(HttpLimits::stopGrace);
    m_stopTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error)
            m_io.stop();
    });
    m_connections.stopAll([this] { asio::post(m_io, [this] { m_io.stop(); }); });
}

bool ApiServer::isRunning() const
{
    return m_running;
}

} // namespace plenora::server
