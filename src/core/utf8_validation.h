#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Where `bytes` stop being well-formed UTF-8: the offset of the first byte that does not
// belong to a valid sequence (an overlong form, a surrogate, a code point above U+10FFFF, a
// stray continuation byte or a sequence cut short), or nothing when every byte does.
std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view bytes);
