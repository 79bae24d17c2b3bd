#include "core/utf8_validation.h"

#include <cstdint>
#include <cstring>

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Backups are mostly ASCII: skip it eight bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t block;
            std::memcpy(&block, data + i, sizeof block);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte depends on the lead byte (Unicode table 3-7).
        std::size_t length = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                secondLow = 0xA0; // overlong below U+0800
            else if (lead == 0xED)
                secondHigh = 0x9F; // surrogates U+D800..U+DFFF
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                secondLow = 0x90; // overlong below U+10000
            else if (lead == 0xF4)
                secondHigh = 0x8F; // above U+10FFFF
        } else {
            return i;
        }
        if (i + 1 >= size || data[i + 1] < secondLow || data[i + 1] > secondHigh)
            return i;
        for (std::size_t k = 2; k < length; ++k) {
            if (i + k >= size || !isContinuation(data[i + k]))
                return i;
        }
        i += length;
    }
    return std::nullopt;
}
