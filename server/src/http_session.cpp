/*
 * Drives one connection as a chain of asynchronous steps: read and onRead fill m_buffer, parse
 * feeds the parser, onHeader picks the route, dispatch runs it and respond writes the reply, after
 * which onWritten starts the next request or lingers. Pending handlers hold a shared_ptr to the
 * session, which keeps it alive between steps. State is changed on the socket's executor; only a
 * route's handler runs elsewhere, while the state is Handling. Since a handler may already be
 * queued when the connection closes, the steps check m_state before going on.
 */
#include "http_session.h"

#include "access_token.h"
#include "event_streams.h"
#include "http_limits.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/status.hpp>

#include <array>
#include <charconv>

namespace plenora::server {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::beast::error_code;

namespace {

// Read at most this much at a time; a header section is parsed once whole, within its limit.
constexpr std::size_t readBytes = 16 * 1024;
// What a connection waiting for its next request reads into: enough for a usual request, and
// little enough to keep for each of many idle connections. A longer one is read on at readBytes.
constexpr std::size_t idleReadBytes = 1024;

// async_write does not copy what it sends, so this text must outlive the operation, as a constant
// does.
constexpr std::string_view continueLine = "HTTP/1.1 100 Continue\r\n\r\n";

bool sendsBody(RequestParser& parser)
{
    // A chunked body declares no length, so it counts as a body even if it turns out empty.
    return parser.chunked() || parser.content_length().value_or(0) > 0;
}

std::optional<std::int64_t> lastEventId(const HttpRequest& request)
{
    const std::string& text = request.get_header_value("Last-Event-ID");
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character it cannot use, so the whole text must have been
    // read: "42" gives 42, while "42x", "-1" and an empty field give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id < 0)
        return std::nullopt;
    return id;
}

} // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, Services services)
    : m_socket(std::move(socket)), m_timer(m_socket.get_executor()), m_slot(std::move(slot)), m_services(services)
{
    // setDeadline arms the timer only for a deadline sooner than its expiry. Starting at the
    // farthest time makes the first real deadline start the wait.
    m_timer.expires_at(Clock::time_point::max());
}

std::string HttpSession::refusalMessage(int status)
{
    switch (status) {
    case 400:
        return "Requête invalide.";
    case 404:
        return "Ressource introuvable.";
    case 413:
        return "Le corps de la requête dépasse la taille maximale autorisée (1 Mio).";
    case 414:
        return "L'adresse demandée est trop longue.";
    case 415:
        return "Le codage du corps de la requête n'est pas pris en charge.";
    case 431:
        return "Les en-têtes de la requête sont trop volumineux.";
    case 503:
        return "Le serveur a atteint son nombre maximal de connexions, veuillez réessayer.";
    default:
        return status >= 500 ? "Erreur interne du serveur." : "Requête refusée.";
    }
}

void HttpSession::start()
{
    // weak_from_this needs a shared_ptr that already owns the session, so this cannot be done in
    // the constructor.
    m_slot.hold(weak_from_this());
    error_code error;
    const auto peer = m_socket.remote_endpoint(error);
    if (!error)
        m_peer = peer.address().to_string();
    m_socket.set_option(asio::ip::tcp::no_delay(true), error);
    asio::dispatch(m_socket.get_executor(), [self = shared_from_this()] { self->nextRequest(); });
}

void HttpSession::stop()
{
    asio::dispatch(m_socket.get_executor(), [self = shared_from_this()] {
        // Where the connection is not closed here, respond and onWritten read this flag later and
        // end the connection after the reply.
        self->m_stopping = true;
        // A request that has not come whole yet is not under way; one that is gets answered.
        if (self->m_state == State::Idle || self->m_state == State::Header || self->m_state == State::Lingering)
            self->close();
    });
}

void HttpSession::nextRequest()
{
    if (m_parser) {
        // emplace destroys the old parser together with its request, so the request is moved out
        // first. Its remote_addr is set only when the first parser is made.
        HttpRequest previous = std::move(m_parser->request());
        m_parser.emplace(std::move(previous));
    } else {
        m_parser.emplace();
        m_parser->request().remote_addr = m_peer;
    }
    m_route = nullptr;
    // Bytes left over from the last read belong to a pipelined request. They are parsed at once,
    // because the client may send nothing more until it is answered.
    if (m_buffer.size() > 0) {
        m_state = State::Header;
        setDeadline(Clock::now() + HttpLimits::headerTimeout);
        parse();
    } else {
        m_state = State::Idle;
        setDeadline(Clock::now() + HttpLimits::idleTimeout);
        read();
    }
}

void HttpSession::read()
{
    // An idle connection keeps a small buffer only: what a long request or body needed is given
    // back.
    const bool idle = m_state == State::Idle && m_buffer.size() == 0;
    if (idle && m_buffer.capacity() > idleReadBytes)
        m_buffer.shrink_to_fit();
    m_socket.async_read_some(m_buffer.prepare(idle ? idleReadBytes : readBytes),
                             [self = shared_from_this()](const error_code& error, std::size_t bytes) {
                                 self->onRead(error, bytes);
                             });
}

void HttpSession::onRead(const error_code& error, std::size_t bytes)
{
    // The connection may have been closed, or handed to the event streams, while this completion
    // was queued.
    if (m_state == State::Closed)
        return;
    if (error) {
        close();
        return;
    }
    m_buffer.commit(bytes);
    switch (m_state) {
    // The deadline set by linger is left alone, so a client that keeps sending cannot prolong this
    // state.
    case State::Lingering:
        m_buffer.consume(m_buffer.size());
        read();
        return;
    case State::Idle:
        // The first bytes replace the idle deadline with the header one. Later header reads do not
        // renew it, so the whole section has to arrive within headerTimeout.
        m_state = State::Header;
        setDeadline(Clock::now() + HttpLimits::headerTimeout);
        break;
    default:
        break;
    }
    parse();
}

void HttpSession::parse()
{
    for (;;) {
        // Tested before the empty buffer: a body that ends with the last byte received is
        // dispatched without another read. Bytes beyond it stay in m_buffer for the next request.
        if (m_state == State::Body && m_parser->is_done()) {
            dispatch();
            return;
        }
        if (m_buffer.size() == 0)
            break;
        error_code error;
        const auto data = m_buffer.data();
        const std::size_t used = m_parser->put(data, error);
        // Not a failure: the parser keeps what it used, and the unused rest stays in the buffer to
        // be offered again with more bytes behind it.
        if (error == http::error::need_more) {
            m_buffer.consume(used);
            break;
        }
        if (error) {
            // The status is worked out from the bytes still in the buffer, so this has to come
            // before they are consumed.
            const int status = m_parser->refusalStatus(
                error, RequestParser::string_view(static_cast<const char*>(data.data()), data.size()));
            m_buffer.consume(m_buffer.size());
            refuse(status, true);
            return;
        }
        m_buffer.consume(used);
        if (m_state == State::Header && m_parser->is_header_done()) {
            if (!onHeader())
                return;
        }
    }
    // Recomputed before each body read, since the bytes received meanwhile may have earned more
    // time.
    if (m_state == State::Body)
        setDeadline(bodyDeadline());
    read();
}

bool HttpSession::onHeader()
{
    HttpRequest& request = m_parser->request();
    const bool hasBody = sendsBody(*m_parser);
    m_route = m_services.routes.find(request);
    if (!m_route) {
        refuse(404, hasBody);
        return false;
    }
    // Only the form of the token is looked at here, so that a malformed one is answered before any
    // body is read.
    if (m_route->needsToken && !AccessToken::isWellFormed(RouteTable::bearerToken(request))) {
        HttpResponse response;
        RouteTable::answer(response, [] { throw RouteTable::unauthorized(); });
        m_bodyUnread = hasBody;
        respond(std::move(response));
        return false;
    }
    if (!m_route->readsBody || !hasBody) {
        // An unread body would be taken for the next request on this connection; the flag makes
        // respond announce the close instead.
        m_bodyUnread = hasBody;
        dispatch();
        return false;
    }
    // Judges the declared length only; a chunked body declares none and counts as 0 here. It comes
    // before the 100 Continue, so a client waiting for that line need not send a body that is
    // refused.
    if (m_parser->content_length().value_or(0) > HttpLimits::maximumBodyBytes) {
        refuse(413, true);
        return false;
    }
    m_state = State::Body;
    m_bodyStart = Clock::now();
    m_parser->eager(true);
    if (request.get_header_value("Expect") == "100-continue") {
        asio::async_write(m_socket, asio::buffer(continueLine.data(), continueLine.size()),
                          [self = shared_from_this()](const error_code& error, std::size_t) {
                              if (error)
                                  self->close();
                              else if (self->m_state == State::Body)
                                  self->parse();
                          });
        // Stops the caller's parse loop while the interim line is being written; the write's
        // handler resumes parsing, so a reply cannot overlap that line.
        return false;
    }
    return true;
}

HttpSession::Clock::time_point HttpSession::bodyDeadline() const
{
    // Each byte that comes buys time at the slowest rate accepted, up to the body's limit.
    const auto earned = std::chrono::milliseconds(m_parser->receivedBodyBytes() * 1000
                                                  / HttpLimits::minimumBodyBytesPerSecond);
    // Counted from the body's start, not from now. With a minimum of 1000 bytes per second, 5000
    // bytes received would earn 5 seconds on top of the grace, and bodyTimeout caps the sum.
    return m_bodyStart + std::min<Clock::duration>(HttpLimits::bodyTimeout, HttpLimits::bodyGrace + earned);
}

void HttpSession::dispatch()
{
    m_state = State::Handling;
    setDeadline(Clock::time_point::max());
    // Two hand-offs between threads would cost more than a reply that needs no waiting.
    if (m_route->atOnce) {
        HttpResponse response;
        // A false result means the route could not answer without waiting: this response is
        // dropped and the handler runs on the pool with a fresh one.
        if (m_route->atOnce(m_parser->request(), response)) {
            respond(std::move(response));
            return;
        }
    }
    // The I/O threads keep running while the store works for this request.
    auto work = asio::make_work_guard(m_socket.get_executor());
    // The pool thread reads m_route and m_parser without a lock. This holds because nothing on the
    // strand replaces them while the state is Handling; stop() then only sets its flag.
    asio::post(m_services.storeWork, [self = shared_from_this(), work = std::move(work)] {
        HttpResponse response;
        try {
            self->m_route->handler(self->m_parser->request(), response);
        } catch (...) {
            // Drops whatever the handler had filled in before it threw.
            response = HttpResponse();
            RouteTable::writeEnvelope(response, 500, refusalMessage(500), nullptr);
        }
        // Back to the strand before the session's state is touched again.
        asio::post(self->m_socket.get_executor(), [self, response = std::move(response)]() mutable {
            self->respond(std::move(response));
        });
    });
}

void HttpSession::refuse(int status, bool leavesBodyUnread)
{
    m_bodyUnread = m_bodyUnread || leavesBodyUnread;
    HttpResponse response;
    RouteTable::writeEnvelope(response, status, refusalMessage(status), nullptr);
    respond(std::move(response));
}

void HttpSession::respond(HttpResponse response)
{
    if (m_state == State::Closed)
        return;
    // A stream would hold the connection open, so none is started once the session is stopping.
    if (response.eventStreamUser && m_stopping) {
        close();
        return;
    }
    if (response.eventStreamUser) {
        const auto& request = m_parser->request();
        // The socket and slot now go to the event streams. Marking the session closed first makes
        // a late timer handler return without touching them.
        m_state = State::Closed;
        m_timer.cancel();
        m_services.events.open(std::move(m_socket), std::move(m_slot), *response.eventStreamUser,
                               AccessToken::digest(RouteTable::bearerToken(request)), lastEventId(request));
        return;
    }
    const bool head = m_parser && m_parser->request().method == "HEAD";
    // Another request can follow only if this one was read to its end. After a header that failed
    // to parse, where the next request starts is unknown.
    const bool keepAlive = m_parser && m_parser->is_header_done() && m_parser->keep_alive() && !m_bodyUnread
        && !m_stopping;
    // The write refers to these members and to m_head without copying them, so they must stay
    // unchanged until onWritten.
    m_replyBody = std::move(response.keptBody);
    m_ownBody = std::move(response.body);
    const std::string_view body = m_replyBody ? std::string_view(*m_replyBody) : std::string_view(m_ownBody);
    writeHead(response, body.size(), keepAlive);
    // A HEAD reply sends no body, yet writeHead was given the size of the body it leaves out.
    const std::array<asio::const_buffer, 2> bytes{asio::buffer(m_head),
                                                  head ? asio::const_buffer() : asio::buffer(body.data(), body.size())};
    m_state = State::Writing;
    setDeadline(Clock::now() + HttpLimits::writeTimeout);
    asio::async_write(m_socket, bytes, [self = shared_from_this(), keepAlive](const error_code& error, std::size_t) {
        self->onWritten(error, keepAlive);
    });
}

void HttpSession::writeHead(const HttpResponse& response, std::size_t bodyBytes, bool keepAlive)
{
    // The fields in the order the route gave them, then the type, the end of the connection
    // and the length, as Beast's serializer writes a message built so.
    const auto status = static_cast<http::status>(response.status);
    const auto reason = http::obsolete_reason(status);
    m_head.assign("HTTP/1.1 ").append(std::to_string(response.status)).append(" ").append(reason.data(), reason.size());
    m_head.append("\r\n");
    const auto field = [this](std::string_view name, std::string_view value) {
        m_head.append(name).append(": ").append(value).append("\r\n");
    };
    for (const auto& [name, value] : response.headers)
        field(name, value);
    if (!response.contentType.empty())
        field("Content-Type", response.contentType);
    if (!keepAlive)
        field("Connection", "close");
    // Replies that may not have a body say nothing of its length.
    const auto kind = http::to_status_class(status);
    if (kind != http::status_class::informational && status != http::status::no_content
        && status != http::status::not_modified)
        field("Content-Length", std::to_string(bodyBytes));
    m_head.append("\r\n");
}

void HttpSession::onWritten(const error_code& error, bool keepAlive)
{
    // Released even when the connection has closed, so that an idle session does not hold on to a
    // cached body.
    m_replyBody.reset();
    m_ownBody = std::string();
    if (m_state == State::Closed)
        return;
    if (error) {
        close();
        return;
    }
    if (!keepAlive || m_stopping) {
        linger();
        return;
    }
    nextRequest();
}

void HttpSession::linger()
{
    m_state = State::Lingering;
    error_code ignored;
    // Closing a socket with unread bytes can reset the connection and cost the client the reply.
    // Ending only the sending side lets it read the reply to its end.
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    m_buffer.consume(m_buffer.size());
    setDeadline(Clock::now() + HttpLimits::lingerTimeout);
    read();
}

void HttpSession::close()
{
    // May be called repeatedly. Pending operations end with an error after the socket closes, and
    // their handlers come back here or find the state Closed.
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    error_code ignored;
    m_timer.cancel();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
}

void HttpSession::setDeadline(Clock::time_point deadline)
{
    m_deadline = deadline;
    // A later deadline is found when the timer fires; only a sooner one moves it.
    if (m_state != State::Closed && deadline < m_timer.expiry()) {
        // Moving the expiry cancels the pending wait, so a single one stays active. With the timer
        // at 10 s, a new deadline of 30 s is only stored: the timer fires at 10 s and onDeadline
        // arms it again for 30 s.
        m_timer.expires_at(deadline);
        waitForDeadline();
    }
}

void HttpSession::waitForDeadline()
{
    m_timer.async_wait([self = shared_from_this()](const error_code& error) {
        // A wait cancelled by a sooner deadline or by close ends with an error and must not count
        // as a timeout.
        if (!error)
            self->onDeadline();
    });
}

void HttpSession::onDeadline()
{
    if (m_state == State::Closed)
        return;
    if (Clock::now() >= m_deadline) {
        close();
        return;
    }
    m_timer.expires_at(m_deadline);
    waitForDeadline();
}

} // namespace plenora::server
