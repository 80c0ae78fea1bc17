#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lexmoor {

// The identity seed of the local data scope, when nobody is signed in.
inline constexpr std::string_view localIdentityKey = "quorvane-local";

// 64-bit FNV-1a over the text's UTF-8 bytes. Unsigned arithmetic, so the wrap-around is
// defined and the same on every machine.
constexpr std::uint64_t fnv1aSeed(std::string_view utf8) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : utf8) {
        hash ^= static_cast<std::uint64_t>(static_cast<unsigned char>(byte));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The peak hour shared by the title, DNA and sigil: the lowest index of the largest entry,
// or 9 (a morning hour) when the list is empty or nothing in it is positive. No upper bound:
// a longer list can give 24 or more.
constexpr std::int64_t peakHourOrMorning(std::span<const std::int64_t> histogram) {
    if (histogram.empty()) {
        return 9;
    }
    std::size_t best = 0;
    for (std::size_t index = 1; index < histogram.size(); ++index) {
        if (histogram[index] > histogram[best]) {
            best = index;
        }
    }
    if (histogram[best] <= 0) {
        return 9;
    }
    return static_cast<std::int64_t>(best);
}

}  // namespace lexmoor
