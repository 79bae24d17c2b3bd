#pragma once

#include "connection_registry.h"
#include "route_table.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plenora::server {

class EventStreams;

// One open GET /api/events: a server-sent event stream of a user's data revisions, on the
// strand of its connection. Each committed change of the user's data sends an event whose id
// is the new revision; revisions that come faster than the client reads are sent as the
// latest one only. A comment every ping interval keeps the connection from looking idle to
// the proxies on the way; with it the token is checked again, so that a token revoked through
// another instance, or expired, ends the stream. A logout through this instance ends it at once.
class EventStream : public ConnectionRegistry::Connection, public std::enable_shared_from_this<EventStream> {
public:
    struct Services {
        RouteTable& routes;
        boost::asio::thread_pool& storeWork;
        EventStreams& streams;
        std::chrono::milliseconds pingInterval;
    };

    // `revision`: the user's revision when the token was checked.
    EventStream(boost::asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, Services services,
                std::int64_t userId, std::int64_t revision, std::string tokenHash);
    ~EventStream() override;

    // Sends the header, and an event at once when the user's revision has moved past the one
    // the client last saw.
    void start(std::optional<std::int64_t> lastEventId);
    // From any thread.
    void notify(std::int64_t revision);
    // Ends the stream and closes its connection; from any thread.
    void end();
    void stop() override { end(); }

    const std::string& tokenHash() const { return m_tokenHash; }

private:
    using Clock = std::chrono::steady_clock;

    void send(std::string frame);
    void sendRevision(std::int64_t revision);
    void writeNext();
    void watchForClose();
    void schedulePing();
    void ping();
    void close();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_pingTimer;
    ConnectionRegistry::Slot m_slot;
    Services m_services;
    const std::int64_t m_userId;
    const std::string m_tokenHash;
    // The newest revision sent, or that the client had when it resumed.
    std::int64_t m_sentRevision;
    std::string m_writing;
    std::string m_waiting;
    Clock::time_point m_writeStart;
    bool m_ending = false;
    bool m_closed = false;
    std::array<char, 512> m_discard{};
};

} // namespace plenora::server
