/*
 * Reads and writes a plain socket, keeping received bytes in one buffer until a caller takes them.
 * The read methods turn their timeout into a deadline once, then alternate between searching the
 * buffer and calling receiveMore, so a slow trickle of bytes cannot extend the wait. What follows
 * a reply or a searched text stays buffered for the next call, and so does everything when a read
 * times out.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

RawConnection::RawConnection(int port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without this the kernel could hold back a small piece and join it to the next, and a request
    // sent in parts might not arrive in parts.
    int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        // A failed connection is told by isOpen(), not by an exception.
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : m_socket(other.m_socket), m_ended(other.m_ended), m_received(std::move(other.m_received))
{
    // Keeps the moved-from object's destructor from closing the socket that now belongs to this
    // one.
    other.m_socket = -1;
}

bool RawConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::receiveMore(std::chrono::steady_clock::time_point deadline)
{
    if (m_ended || m_socket < 0)
        return false;
    // The cast drops fractions, so with 0.9 ms left the count is 0 and the deadline is taken as
    // reached.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd waiting{m_socket, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char buffer[65536];
    const auto count = ::recv(m_socket, buffer, sizeof buffer, 0);
    if (count <= 0) {
        // Set only here, never on a timeout: closesWithin() relies on the difference.
        m_ended = true;
        return false;
    }
    m_received.append(buffer, static_cast<std::size_t>(count));
    return true;
}

std::optional<RawConnection::Reply> RawConnection::readReply(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto headEnd = m_received.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            Reply reply;
            reply.head = m_received.substr(0, headEnd + 4);
            // "HTTP/1.1 " is 9 characters, so the number starts at index 9 and parsing stops at
            // the space after it. The minimum keeps the start inside a shorter head.
            std::from_chars(reply.head.data() + std::min<std::size_t>(9, reply.head.size()),
                            reply.head.data() + reply.head.size(), reply.status);
            std::size_t length = 0;
            const auto field = reply.head.find("Content-Length: ");
            if (field != std::string::npos)
                std::from_chars(reply.head.data() + field + 16, reply.head.data() + reply.head.size(), length);
            // With headEnd at 36 and a length of 5, the reply is whole at 36 + 4 + 5 = 45 bytes.
            // Without the header the length is 0 and the body stays empty.
            if (m_received.size() >= headEnd + 4 + length) {
                reply.body = m_received.substr(headEnd + 4, length);
                m_received.erase(0, headEnd + 4 + length);
                return reply;
            }
        }
        if (!receiveMore(deadline))
            return std::nullopt;
    }
}

std::optional<std::string> RawConnection::readThrough(std::string_view text, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto found = m_received.find(text);
        if (found != std::string::npos) {
            std::string taken = m_received.substr(0, found + text.size());
            m_received.erase(0, found + text.size());
            return taken;
        }
        if (!receiveMore(deadline))
            return std::nullopt;
    }
}

bool RawConnection::closesWithin(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Reading on is what reveals the close, since the end of the stream comes after any bytes
    // still on their way.
    while (receiveMore(deadline))
        m_received.clear();
    return m_ended;
}
