#pragma once

#include <array>
#include <cstdint>

namespace plenora::server {

// What a store shows of everything committed to its database so far, by any connection of
// any process: two equal marks, read at two moments, mean nothing was committed in between.
// (Two different ones may also come from work that changed nothing.)
struct CommitMark {
    std::array<std::uint32_t, 12> words{};

    bool operator==(const CommitMark&) const = default;
};

} // namespace plenora::server
