/*
 * Passes each revision the change feed reports to the open streams of its user. The feed's
 * callback only posts to the I/O context; the posted deliver() records the revision and notifies
 * the streams. The map of streams and the newest revision per user share one mutex, which is
 * released before a stream is called.
 */
#include "event_streams.h"

#include <boost/asio/post.hpp>

namespace plenora::server {

EventStreams::EventStreams(ChangeFeed& feed, boost::asio::io_context& io, RouteTable& routes,
                           boost::asio::thread_pool& storeWork, std::chrono::milliseconds pingInterval)
    : m_feed(feed), m_io(io), m_services{routes, storeWork, *this, pingInterval}
{
}

void EventStreams::start()
{
    // The feed calls on the thread that committed: the news is only handed on from there.
    m_subscription = m_feed.subscribe([this](std::int64_t userId, std::int64_t revision) {
        boost::asio::post(m_io, [this, userId, revision] { deliver(userId, revision); });
    });
}

EventStreams::~EventStreams()
{
    stop();
}

void EventStreams::stop()
{
    // The emptied optional lets stop() be called again, as the destructor does after an explicit
    // stop.
    if (m_subscription)
        m_feed.unsubscribe(*m_subscription);
    m_subscription.reset();
}

void EventStreams::open(boost::asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, const User& user,
                        std::string tokenHash, std::optional<std::int64_t> lastEventId)
{
    auto stream = std::make_shared<EventStream>(std::move(socket), std::move(slot), m_services, user.id,
                                                user.dataRevision, std::move(tokenHash));
    std::optional<std::int64_t> published;
    {
        const std::lock_guard lock(m_mutex);
        // Entered under the same lock that reads m_latest, so no revision falls between the two:
        // with the user read at 7, an 8 delivered earlier is found in m_latest, and one delivered
        // later finds the stream here.
        m_byUser.emplace(user.id, stream);
        if (const auto found = m_latest.find(user.id); found != m_latest.end())
            published = found->second;
    }
    stream->start(lastEventId);
    if (published)
        stream->notify(*published);
}

void EventStreams::endStreamsOfToken(const std::string& tokenHash)
{
    // Strong references keep the streams alive once the lock is gone. m_mutex is not recursive, so
    // a stream calling pruneStreamsOf() from within end() would otherwise deadlock.
    std::vector<std::shared_ptr<EventStream>> ending;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [userId, weak] : m_byUser) {
            if (auto stream = weak.lock(); stream && stream->tokenHash() == tokenHash)
                ending.push_back(std::move(stream));
        }
    }
    for (const auto& stream : ending)
        stream->end();
}

void EventStreams::pruneStreamsOf(std::int64_t userId)
{
    const std::lock_guard lock(m_mutex);
    auto [at, end] = m_byUser.equal_range(userId);
    while (at != end)
        at = at->second.expired() ? m_byUser.erase(at) : std::next(at);
}

void EventStreams::deliver(std::int64_t userId, std::int64_t revision)
{
    std::vector<std::shared_ptr<EventStream>> streams;
    {
        const std::lock_guard lock(m_mutex);
        auto& latest = m_latest[userId];
        // Posted calls may run out of order: 9 followed by 8 leaves 9.
        latest = std::max(latest, revision);
        auto [at, end] = m_byUser.equal_range(userId);
        for (; at != end; ++at) {
            if (auto stream = at->second.lock())
                streams.push_back(std::move(stream));
        }
    }
    for (const auto& stream : streams)
        stream->notify(revision);
}

} // namespace plenora::server
