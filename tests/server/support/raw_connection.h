#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A TCP connection to a loopback port that sends exactly the bytes it is given, for requests
// no HTTP client library would send: partial, slow, pipelined, oversized. Every wait is
// bounded by its timeout.
class RawConnection {
public:
    // One reply as read off the wire.
    struct Reply {
        int status = 0;
        std::string head;
        std::string body;
    };

    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // The next reply with a Content-Length body; nothing when none comes whole in time.
    std::optional<Reply> readReply(std::chrono::milliseconds timeout);
    // What comes up to and including `text`; nothing when it does not come in time or the
    // connection ends first.
    std::optional<std::string> readThrough(std::string_view text, std::chrono::milliseconds timeout);
    // Whether the server closes the connection within the timeout (what it sends is dropped).
    bool closesWithin(std::chrono::milliseconds timeout);

private:
    // Waits for bytes up to `deadline`; false at the deadline or the end of the connection.
    bool receiveMore(std::chrono::steady_clock::time_point deadline);

    int m_socket = -1;
    bool m_ended = false;
    std::string m_received;
};
