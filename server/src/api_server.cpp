#include "api_server.h"

#include "api_error.h"

namespace plenora::server {

namespace {

// How many requests one kept-alive connection may carry before the server closes it.
constexpr std::size_t keepAliveRequests = 1000;
// How long an idle connection is kept. Stopping the server waits for idle connections to
// reach it, so it is kept short; reconnecting costs a client next to nothing.
constexpr time_t keepAliveSeconds = 2;

std::string messageForStatus(int status)
{
    switch (status) {
    case 400:
        return "Requête invalide.";
    case 404:
        return "Ressource introuvable.";
    case 405:
        return "Méthode non autorisée.";
    case 413:
        return "Le corps de la requête dépasse la taille maximale autorisée (1 Mio).";
    case 414:
        return "L'adresse demandée est trop longue.";
    default:
        return status >= 500 ? "Erreur interne du serveur." : "Requête refusée.";
    }
}

} // namespace

ApiServer::ApiServer(Store& store, const ServerClock& clock, PasswordHasher& hasher, Settings settings)
    : m_cache(settings.replyCacheBytes)
    , m_routes(m_http, store.accounts(), store.idempotency(), m_cache, clock, settings.tokenLifetime)
    , m_auth(store.accounts(), store.attempts(), hasher, clock, std::move(settings.trustedProxies))
    , m_hierarchy(store)
    , m_dashboard(store.dashboard(), clock)
{
    const int threads = settings.workerThreads;
    m_http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    m_http.set_payload_max_length(maximumBodyBytes);
    m_http.set_keep_alive_max_count(keepAliveRequests);
    m_http.set_keep_alive_timeout(keepAliveSeconds);
    m_http.set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which lets a second server bind the
    // same port and silently take half the requests. A restart still binds at once.
    m_http.set_socket_options([](socket_t socket) {
        int on = 1;
#ifdef _WIN32
        setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
#else
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
    });
    // Replies the library makes itself (unknown route, body too large, malformed request)
    // get the same envelope as the others.
    m_http.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            RouteTable::writeEnvelope(response, response.status, messageForStatus(response.status), nullptr);
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        RouteTable::writeEnvelope(response, 500, messageForStatus(500), nullptr);
    });
    // The load balancer's question: may requests be sent here? Only when the database answers.
    m_routes.publicGet("/api/health", [&store](const httplib::Request&) {
        if (!store.isReachable())
            throw ApiError(503, "Base de données injoignable.");
        return Reply{200, "Service disponible.", nullptr};
    });
    m_auth.install(m_routes);
    m_hierarchy.install(m_routes);
    m_dashboard.install(m_routes);
}

std::optional<int> ApiServer::bind(const std::string& host, int port)
{
    std::optional<int> bound;
    if (port == 0) {
        const int any = m_http.bind_to_any_port(host);
        if (any > 0)
            bound = any;
    } else if (m_http.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound)
        m_http.widenBacklog();
    return bound;
}

void ApiServer::HttpServer::widenBacklog()
{
    // Many clients connecting at once (a browser, several desktop clients, a load test)
    // would otherwise see their connections dropped and retried a second later.
    ::listen(svr_sock_, SOMAXCONN);
}

bool ApiServer::listen()
{
    return m_http.listen_after_bind();
}

void ApiServer::stop()
{
    m_http.stop();
}

bool ApiServer::isRunning() const
{
    return m_http.is_running();
}

} // namespace plenora::server
