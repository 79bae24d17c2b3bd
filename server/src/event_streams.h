#pragma once

#include "change_feed.h"
#include "connection_registry.h"
#include "event_stream.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plenora::server {

// The event streams open on this server, by user, and what the change feed tells them: a
// committed change is handed to the I/O threads, which pass it to the streams of its user.
class EventStreams {
public:
    // The I/O context is only kept, not used, until start().
    EventStreams(ChangeFeed& feed, boost::asio::io_context& io, RouteTable& routes,
                 boost::asio::thread_pool& storeWork, std::chrono::milliseconds pingInterval);
    ~EventStreams();
    EventStreams(const EventStreams&) = delete;
    EventStreams& operator=(const EventStreams&) = delete;

    // Listens to the change feed, and no longer.
    void start();
    void stop();
    // Turns a connection whose token opened `user`'s account into a stream of that user.
    void open(boost::asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, const User& user,
              std::string tokenHash, std::optional<std::int64_t> lastEventId);
    // Ends the streams opened with the token.
    void endStreamsOfToken(const std::string& tokenHash);
    // Forgets the streams of the user that are gone.
    void pruneStreamsOf(std::int64_t userId);

private:
    void deliver(std::int64_t userId, std::int64_t revision);

    ChangeFeed& m_feed;
    boost::asio::io_context& m_io;
    EventStream::Services m_services;
    std::optional<ChangeFeed::Subscription> m_subscription;
    std::mutex m_mutex;
    std::unordered_multimap<std::int64_t, std::weak_ptr<EventStream>> m_byUser;
    // The newest revision published for each user, for a stream that opens between the check
    // of its token and its entry here.
    std::unordered_map<std::int64_t, std::int64_t> m_latest;
};

} // namespace plenora::server
