/*
 * Writes server-sent events about a user's data revisions to one socket, in HTTP chunks. Calls
 * from other threads are moved to the socket's executor, where the state changes without a lock.
 * Text gathers in m_waiting while m_writing is being sent, with at most one write under way.
 * Pending reads, writes, timer waits and token checks each hold a shared pointer to the stream, so
 * a shared_ptr must own it before start(), and it lives until they have finished.
 */
#include "event_stream.h"

#include "event_streams.h"
#include "http_limits.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <cstdio>

namespace plenora::server {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

constexpr std::string_view header = "HTTP/1.1 200 OK\r\n"
                                    "Content-Type: text/event-stream; charset=utf-8\r\n"
                                    "Cache-Control: no-cache\r\n"
                                    // Proxies that buffer replies would hold the events back.
                                    "X-Accel-Buffering: no\r\n"
                                    "Transfer-Encoding: chunked\r\n"
                                    "\r\n";
constexpr std::string_view lastChunk = "0\r\n\r\n";

// One piece of the chunked body.
std::string chunk(std::string_view data)
{
    // Sixteen hex digits, CR LF and the terminating zero take 19 characters. The 8 bytes of a ping
    // comment get the size line "8"; empty data would read as the last chunk and end the body.
    char size[20];
    const int length = std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    std::string framed(size, static_cast<std::size_t>(length));
    framed.append(data);
    framed.append("\r\n");
    return framed;
}

} // namespace

// The timer takes its executor from the member m_socket, the parameter being moved from by then,
// so m_socket must stay declared before it.
EventStream::EventStream(asio::ip::tcp::socket socket, ConnectionRegistry::Slot slot, Services services,
                         std::int64_t userId, std::int64_t revision, std::string tokenHash)
    : m_socket(std::move(socket))
    , m_pingTimer(m_socket.get_executor())
    , m_slot(std::move(slot))
    , m_services(services)
    , m_userId(userId)
    , m_tokenHash(std::move(tokenHash))
    , m_sentRevision(revision)
{
}

EventStream::~EventStream()
{
    m_services.streams.pruneStreamsOf(m_userId);
}

void EventStream::start(std::optional<std::int64_t> lastEventId)
{
    asio::dispatch(m_socket.get_executor(), [self = shared_from_this(), lastEventId] {
        // Not possible in the constructor, where no shared_ptr owns the stream yet and
        // weak_from_this() would be empty.
        self->m_slot.hold(self->weak_from_this());
        self->m_waiting.append(header);
        const std::int64_t current = self->m_sentRevision;
        if (lastEventId && *lastEventId < current) {
            // Moved back so that sendRevision() does not drop the event as old. With the client at
            // 5 and the user at 7, one event with id 7 goes out and none for 6.
            self->m_sentRevision = *lastEventId;
            self->sendRevision(current);
        } else {
            self->writeNext();
        }
        self->watchForClose();
        self->schedulePing();
    });
}

void EventStream::notify(std::int64_t revision)
{
    asio::dispatch(m_socket.get_executor(), [self = shared_from_this(), revision] { self->sendRevision(revision); });
}

void EventStream::end()
{
    asio::dispatch(m_socket.get_executor(), [self = shared_from_this()] {
        if (self->m_ending || self->m_closed)
            return;
        self->m_ending = true;
        self->m_pingTimer.cancel();
        // What is already waiting goes out first; the write handler closes the connection once
        // nothing is left.
        self->send(std::string(lastChunk));
    });
}

void EventStream::sendRevision(std::int64_t revision)
{
    // The same revision can be told twice or late: after 7, another 7 or a 6 is dropped.
    if (revision <= m_sentRevision || m_ending)
        return;
    m_sentRevision = revision;
    const std::string number = std::to_string(revision);
    send(chunk("id: " + number + "\ndata: {\"revision\": " + number + "}\n\n"));
}

void EventStream::send(std::string frame)
{
    if (m_closed)
        return;
    m_waiting.append(frame);
    writeNext();
}

void EventStream::writeNext()
{
    // A non-empty m_writing means a write is under way. Its buffer must not change until the
    // handler has run, which then calls here again for what has gathered.
    if (m_closed || !m_writing.empty() || m_waiting.empty())
        return;
    m_writing.swap(m_waiting);
    m_writeStart = Clock::now();
    asio::async_write(m_socket, asio::buffer(m_writing), [self = shared_from_this()](const error_code& error, std::size_t) {
        self->m_writing.clear();
        if (error) {
            self->close();
            return;
        }
        if (self->m_ending && self->m_waiting.empty()) {
            self->close();
            return;
        }
        self->writeNext();
    });
}

void EventStream::watchForClose()
{
    // The client sends nothing more on a stream: what it still sends is dropped, and its end
    // of the connection closing ends the stream.
    m_socket.async_read_some(asio::buffer(m_discard), [self = shared_from_this()](const error_code& error, std::size_t) {
        if (error)
            self->close();
        else if (!self->m_closed)
            self->watchForClose();
    });
}

void EventStream::schedulePing()
{
    if (m_closed || m_ending)
        return;
    m_pingTimer.expires_after(m_services.pingInterval);
    m_pingTimer.async_wait([self = shared_from_this()](const error_code& error) {
        if (!error)
            self->ping();
    });
}

void EventStream::ping()
{
    if (m_closed || m_ending)
        return;
    // A client that has not taken the last write in this time is not reading at all.
    if (!m_writing.empty() && Clock::now() - m_writeStart > HttpLimits::writeTimeout) {
        close();
        return;
    }
    if (m_waiting.empty() && m_writing.empty())
        send(chunk(": ping\n\n"));
    // Counts as work on the socket's executor while the check runs on the store's threads, so its
    // context does not run out of work before the answer is posted back.
    auto work = asio::make_work_guard(m_socket.get_executor());
    asio::post(m_services.storeWork, [self = shared_from_this(), work = std::move(work)] {
        std::optional<User> current;
        bool answered = true;
        try {
            current = self->m_services.routes.currentUserOfToken(self->m_tokenHash);
        } catch (const std::exception&) {
            // The database is out of reach for now: the stream goes on until it answers.
            answered = false;
        }
        // The answer is handled back on the socket's executor. Only then is the timer set again,
        // so token checks do not overlap.
        asio::post(self->m_socket.get_executor(), [self, current = std::move(current), answered] {
            if (!answered) {
                self->schedulePing();
            } else if (!current || current->id != self->m_userId) {
                self->end();
            } else {
                // Catches up with a change whose notice did not reach this instance.
                self->sendRevision(current->dataRevision);
                self->schedulePing();
            }
        });
    });
}

void EventStream::close()
{
    // Several handlers may fail one after another, and only the first closes. Closing cancels the
    // pending read and write, whose handlers then let go of the stream.
    if (m_closed)
        return;
    m_closed = true;
    error_code ignored;
    m_pingTimer.cancel();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
}

} // namespace plenora::server
