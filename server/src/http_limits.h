#pragma once

#include <chrono>
#include <cstddef>

namespace plenora::server {

// What one connection may cost the server. A client that goes beyond a size limit gets the
// usual envelope with the status named here; one that is too slow is disconnected.
struct HttpLimits {
    // Request line (method, address, version): 414 beyond.
    static constexpr std::size_t maximumRequestLineBytes = 8 * 1024;
    // The whole header section, request line included: 431 beyond.
    static constexpr std::size_t maximumHeaderBytes = 64 * 1024;
    // Header fields of one request: 431 beyond.
    static constexpr std::size_t maximumHeaderFields = 100;
    // A request body, as sent and once decoded from its content coding: 413 beyond.
    static constexpr std::size_t maximumBodyBytes = 1024 * 1024;

    // From the first byte of a request to the end of its header section.
    static constexpr std::chrono::seconds headerTimeout{10};
    // From the end of the header section to the end of the body, however fast it comes.
    static constexpr std::chrono::seconds bodyTimeout{30};
    // A body must also keep coming at this rate, after a first grace period.
    static constexpr std::size_t minimumBodyBytesPerSecond = 4 * 1024;
    static constexpr std::chrono::seconds bodyGrace{5};
    // A reply the client does not read in this time is abandoned with its connection.
    static constexpr std::chrono::seconds writeTimeout{30};
    // A kept-alive connection with no request under way.
    static constexpr std::chrono::seconds idleTimeout{5};
    // After a refusal that leaves a body unread, the connection still takes in what the
    // client sends (and drops it) so that the client can read the reply before the close.
    static constexpr std::chrono::seconds lingerTimeout{2};
    // When the server stops: how long requests under way may still take.
    static constexpr std::chrono::seconds stopGrace{10};
};

} // namespace plenora::server
