#include "gzip_coding.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>

namespace plenora::server {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the parameters of one coding, after its name, leave it a weight above zero:
// "q=0", "q=0.0", "q=0.000" refuse it.
bool weightAboveZero(std::string_view parameters)
{
    while (!parameters.empty()) {
        const auto semicolon = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, semicolon));
        parameters = semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
        const auto equals = parameter.find('=');
        if (equals == std::string_view::npos || !equalsIgnoringCase(trimmed(parameter.substr(0, equals)), "q"))
            continue;
        const std::string_view weight = trimmed(parameter.substr(equals + 1));
        return !weight.empty() && weight.find_first_not_of("0.") != std::string_view::npos;
    }
    return true;
}

// A deflate stream in the gzip format, set up once and reset for each reply.
class Compressor {
public:
    Compressor()
    {
        // Fastest level, with the gzip wrapper (16) around the largest window (15) and the
        // default memory level: smaller windows compress these lists both worse and slower.
        if (deflateInit2(&m_stream, Z_BEST_SPEED, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib could not start");
    }
    ~Compressor() { deflateEnd(&m_stream); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
};

} // namespace

bool GzipCoding::isAcceptedBy(std::string_view acceptEncoding)
{
    // gzip by name decides; failing that, the wildcard.
    std::optional<bool> byName;
    std::optional<bool> byWildcard;
    while (!acceptEncoding.empty()) {
        const auto comma = acceptEncoding.find(',');
        const std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const auto semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        const bool accepted = weightAboveZero(semicolon == std::string_view::npos ? std::string_view()
                                                                                  : item.substr(semicolon + 1));
        if (equalsIgnoringCase(coding, "gzip") || equalsIgnoringCase(coding, "x-gzip"))
            byName = accepted;
        else if (coding == "*")
            byWildcard = accepted;
    }
    return byName.value_or(byWildcard.value_or(false));
}

std::string GzipCoding::compress(std::string_view body)
{
    if (body.size() > std::numeric_limits<uInt>::max())
        throw std::length_error("reply too large to compress");
    // Each thread keeps its compressor: starting one allocates and clears a quarter of a
    // megabyte, more than compressing a short reply costs.
    thread_local Compressor compressor;
    z_stream& stream = compressor.stream();
    if (deflateReset(&stream) != Z_OK)
        throw std::runtime_error("zlib could not start");
    // Replies shrink to a tenth or less: a quarter of the body is one allocation in nearly
    // every case, grown while the output does not fit.
    std::string packed(body.size() / 4 + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    int result = Z_OK;
    while (result == Z_OK) {
        const std::size_t written = stream.total_out;
        if (written == packed.size())
            packed.resize(packed.size() * 2);
        stream.next_out = reinterpret_cast<Bytef*>(packed.data() + written);
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(packed.size() - written,
                                                                   std::numeric_limits<uInt>::max()));
        result = deflate(&stream, Z_FINISH);
    }
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress the reply");
    packed.resize(stream.total_out);
    // Kept replies are counted by their size: no large unused tail stays behind.
    if (packed.capacity() > packed.size() + packed.size() / 2)
        packed.shrink_to_fit();
    return packed;
}

} // namespace plenora::server
