/*
 * Undoes the compression of a body that arrives in pieces, appending the result to the caller's
 * string. The constructor chooses between plain copying and inflating, add() takes the pieces in
 * order, and finish() tells whether a compressed stream reached its end. The limit is measured on
 * the string itself, so each add() for one body needs the same string, and what that held
 * beforehand counts too. After TooLarge or Malformed the string may hold partial output.
 */
#include "body_decoder.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace plenora::server {

namespace {

std::string trimmedLowerCase(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // A blank header value becomes the empty coding, which decodes() accepts and add() copies
    // unchanged.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    std::string result(text.substr(first, last - first + 1));
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Decoded in slices of this size, so that the text grows only as far as the data goes.
constexpr std::size_t sliceBytes = 16 * 1024;

} // namespace

bool BodyDecoder::decodes(std::string_view contentEncoding)
{
    const std::string coding = trimmedLowerCase(contentEncoding);
    return coding.empty() || coding == "identity" || coding == "gzip" || coding == "x-gzip" || coding == "deflate";
}

BodyDecoder::BodyDecoder(std::string_view contentEncoding, std::size_t limit)
    : m_limit(limit)
{
    const std::string coding = trimmedLowerCase(contentEncoding);
    // Both come in the zlib or the gzip wrapping; zlib tells them apart from their header.
    m_inflates = coding == "gzip" || coding == "x-gzip" || coding == "deflate";
    if (m_inflates && inflateInit2(&m_stream, 15 + 32) != Z_OK)
        throw std::bad_alloc();
}

BodyDecoder::~BodyDecoder()
{
    if (m_inflates)
        inflateEnd(&m_stream);
}

BodyDecoder::Outcome BodyDecoder::add(std::string_view piece, std::string& body)
{
    if (!m_inflates) {
        if (body.size() + piece.size() > m_limit)
            return Outcome::TooLarge;
        body.append(piece);
        return Outcome::Fine;
    }
    if (piece.empty())
        return Outcome::Fine;
    m_started = true;
    // Bytes after the end of the stream are refused, so a second gzip member behind the first is
    // Malformed too.
    if (m_ended)
        return Outcome::Malformed;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    m_stream.avail_in = static_cast<uInt>(piece.size());
    while (m_stream.avail_in > 0) {
        if (body.size() >= m_limit + 1)
            return Outcome::TooLarge;
        // One byte beyond the limit is room enough to tell that the body goes past it.
        const std::size_t room = std::min(sliceBytes, m_limit + 1 - body.size());
        const std::size_t before = body.size();
        body.resize(before + room);
        m_stream.next_out = reinterpret_cast<Bytef*>(body.data() + before);
        m_stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        // Cuts off the part of the room that inflate() left unused.
        body.resize(before + room - m_stream.avail_out);
        // With a limit of 10 and 10 bytes already there, room was 1: a byte written into it makes
        // 11 and TooLarge, while a stream that ends without one is Fine.
        if (body.size() > m_limit)
            return Outcome::TooLarge;
        if (result == Z_STREAM_END) {
            m_ended = true;
            return m_stream.avail_in == 0 ? Outcome::Fine : Outcome::Malformed;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            return Outcome::Malformed;
        if (result == Z_BUF_ERROR && m_stream.avail_out != 0)
            return Outcome::Malformed;
    }
    return Outcome::Fine;
}

BodyDecoder::Outcome BodyDecoder::finish() const
{
    return m_inflates && m_started && !m_ended ? Outcome::Malformed : Outcome::Fine;
}

} // namespace plenora::server
