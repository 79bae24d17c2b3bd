#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plenora::server {

// Replies in the gzip content coding: a cached reply is compressed once for as long as it is
// served, and never in a slower coding (Brotli at its slowest setting, for clients that
// accept "br" as browsers and the desktop client do, took half a second of processor time
// for a list of a hundred projects).
class GzipCoding {
public:
    // Shorter replies go as they are: compressing them saves next to nothing.
    static constexpr std::size_t minimumBytes = 1024;
    // The media type of every reply, with its charset.
    static constexpr const char* contentType = "application/json; charset=utf-8";

    // Whether an Accept-Encoding header value accepts gzip (or any coding) with a weight
    // above zero.
    static bool isAcceptedBy(std::string_view acceptEncoding);
    // `body` in the gzip format, compressed for speed (a list of a hundred projects, 190 KB,
    // becomes 12 KB in less than 0.2 ms).
    static std::string compress(std::string_view body);
};

} // namespace plenora::server
