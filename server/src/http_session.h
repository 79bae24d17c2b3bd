#pragma once

#include "connection_registry.h"
#include "http_response.h"
#include "request_parser.h"
#include "route_table.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace plenora::server {

class EventStreams;

// One client connection, from its first byte to its close, on a strand of the I/O threads:
// it reads and answers its requests one after the other, in the order they came (pipelined
// ones included), within HttpLimits. While a connection waits for bytes it holds no thread;
// the routes run on the store's pool of threads, except for the replies a route can give
// without waiting (RouteTable::AtOnceHandler).
class HttpSession : public ConnectionRegistry::Connection, public std::enable_shared_from_this<HttpSession> {
public:
    struct Services {
        RouteTable& routes;
        boost::asio::thread_pool& storeWork;
        EventStreams& events;
    };

    // The socket's executor is the connection's strand.
    HttpSession(boost::asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, Services services);

    void start();
    void stop() override;

    // The envelope of a refusal the server makes before any route runs.
    static std::string refusalMessage(int status);

private:
    enum class State { Idle, Header, Body, Handling, Writing, Lingering, Closed };
    using Clock = std::chrono::steady_clock;

    void read();
    void onRead(const boost::beast::error_code& error, std::size_t bytes);
    // Feeds the parser what has come; reads more, or moves on once a part is whole.
    void parse();
    // The route and its checks once the header section is whole: false when the request is
    // answered without its body.
    bool onHeader();
    void dispatch();
    void respond(HttpResponse response);
    void refuse(int status, bool leavesBodyUnread);
    // The status line and fields of the reply, into m_head.
    void writeHead(const HttpResponse& response, std::size_t bodyBytes, bool keepAlive);
    void onWritten(const boost::beast::error_code& error, bool keepAlive);
    void nextRequest();
    // Sends no more, then drops what the client still sends until it closes or lingerTimeout.
    void linger();
    void close();

    void setDeadline(Clock::time_point deadline);
    void waitForDeadline();
    void onDeadline();
    Clock::time_point bodyDeadline() const;

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_timer;
    ConnectionRegistry::Slot m_slot;
    Services m_services;
    boost::beast::flat_buffer m_buffer;
    std::optional<RequestParser> m_parser;
    // The reply being written: its status line and fields, kept with their room for the next
    // reply, and its body, either kept by the reply cache or the response's own.
    std::string m_head;
    std::shared_ptr<const std::string> m_replyBody;
    std::string m_ownBody;
    const RouteTable::Route* m_route = nullptr;
    std::string m_peer;
    State m_state = State::Idle;
    bool m_stopping = false;
    // The request's body, or part of it, was left unread: the connection cannot carry another.
    bool m_bodyUnread = false;
    Clock::time_point m_deadline = Clock::time_point::max();
    Clock::time_point m_bodyStart;
};

} // namespace plenora::server
