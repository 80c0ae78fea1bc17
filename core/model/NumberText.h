#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers to text and back, never through the process locale (the interface sets one).
namespace lexmoor::text {

std::string fromInteger(std::int64_t value);
std::string fromUnsigned(std::uint64_t value);
// Shortest text that reads back as the same double; "nan", "inf" and "-inf" for the others.
std::string fromDouble(double value);
// Fixed notation with the given number of decimals.
std::string fromDouble(double value, int decimals);

// Whether the noun after a count is singular: for 1 and -1 ("1 day", "-1 word"); every other
// count, 0 included, takes the plural. The one rule for every text that puts a count before its
// noun, the interface's included.
bool takesSingular(std::int64_t count);
// The singular or the plural, as takesSingular says.
std::string_view noun(std::int64_t count, std::string_view singular, std::string_view plural);
// The count as fromInteger writes it, a space and its noun.
std::string counted(std::int64_t count, std::string_view singular, std::string_view plural);

// The whole text must be a base-10 integer (an optional leading '-'), in range.
std::optional<std::int64_t> toInteger(std::string_view text);
// The whole text must be a decimal number in the C locale's form.
std::optional<double> toDouble(std::string_view text);

}  // namespace lexmoor::text
