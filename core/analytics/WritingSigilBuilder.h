#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analytics/WriterIdentityInputs.h"
#include "analytics/WritingSigil.h"

// Pure functions: the same sigil for the same inputs on every machine.
namespace lexmoor::WritingSigilBuilder {

// Reads the hour and weekday histograms and the lifetime words of the inputs; the beads,
// seed and symbol are stored as given.
WritingSigil sigil(std::uint64_t seed, const WriterIdentityInputs& inputs,
                   std::vector<WritingSigil::Bead> recentDays, std::string titleSymbol);

// `count` values: each of the first entries divided by `peak`, limited to 0 to 1; zeros past
// the list's end, entries past `count` ignored.
std::vector<double> normalized(std::span<const std::int64_t> values, std::int64_t peak,
                               std::size_t count);

// `count` entries: the list's first ones, then zeros.
std::vector<std::int64_t> padded(std::span<const std::int64_t> values, std::size_t count);

}  // namespace lexmoor::WritingSigilBuilder
