#include "gzip_coding.h"

#include <libdeflate.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <new>
#include <optional>
#include <stdexcept>

namespace plenora::server {

namespace {

// The most room for compressed replies that a thread keeps between replies.
constexpr std::size_t keptRoomBytes = 1024 * 1024;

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

// A compressor at the fastest level, made once per thread: making one allocates and clears
// more memory than compressing a short reply takes.
class Compressor {
public:
    Compressor() : m_compressor(libdeflate_alloc_compressor(fastestLevel))
    {
        if (!m_compressor)
            throw std::bad_alloc();
    }
    ~Compressor() { libdeflate_free_compressor(m_compressor); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    libdeflate_compressor* get() const { return m_compressor; }

private:
    static constexpr int fastestLevel = 1;
    libdeflate_compressor* m_compressor;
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
    thread_local Compressor compressor;
    // libdeflate compresses whole buffers into room given beforehand: the bound of the
    // worst case is a fraction more than the body, the usual outcome a tenth of it. The
    // reply is compressed into a buffer of the thread's, then copied at its own size.
    thread_local std::string room;
    const std::size_t bound = libdeflate_gzip_compress_bound(compressor.get(), body.size());
    if (room.size() < bound)
        room.resize(bound);
    const std::size_t size = libdeflate_gzip_compress(compressor.get(), body.data(), body.size(), room.data(), bound);
    if (size == 0)
        throw std::runtime_error("the reply could not be compressed");
    std::string packed(room.data(), size);
    // A very long reply does not leave its room behind for the life of the thread.
    if (room.size() > keptRoomBytes)
        std::string().swap(room);
    return packed;
}

} // namespace plenora::server
