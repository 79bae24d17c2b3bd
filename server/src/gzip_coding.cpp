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
    z_stream stream{};
    // 16 + 15: the gzip wrapper around the largest window.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    std::string packed(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress the reply");
    return packed;
}

} // namespace plenora::server
