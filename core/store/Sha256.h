#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexmoor {

// SHA-256 of a byte string. Used where an outside value must be shortened to a fixed,
// collision-free name (long account keys), so the result must never change between versions.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace lexmoor
