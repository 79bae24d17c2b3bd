#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace plenora::server {

// A request body's Content-Encoding undone as the body arrives, a piece at a time, into a
// text that never grows past its limit: a small compressed body that would unpack to
// gigabytes stops at the limit instead.
class BodyDecoder {
public:
    enum class Outcome { Fine, TooLarge, Malformed };

    // Whether a Content-Encoding header value is one this decoder undoes: gzip, x-gzip,
    // deflate, identity or none; not any other coding, nor a list of several.
    static bool decodes(std::string_view contentEncoding);

    // For a coding that decodes() accepts; the decoded body is refused beyond `limit` bytes.
    BodyDecoder(std::string_view contentEncoding, std::size_t limit);
    // zlib's state knows the address of its stream: a decoder stays where it was made.
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;
    ~BodyDecoder();

    // Appends the decoded form of `piece` to `body`.
    Outcome add(std::string_view piece, std::string& body);
    // Once the whole body came: Malformed when a compressed stream stopped short. An empty
    // body is fine in any coding.
    Outcome finish() const;

private:
    bool m_inflates;
    std::size_t m_limit;
    bool m_started = false;
    bool m_ended = false;
    z_stream m_stream{};
};

} // namespace plenora::server
