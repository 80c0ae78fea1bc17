#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "analytics/WriterDNA.h"
#include "analytics/WriterIdentityInputs.h"

// Pure functions: the seed alone fixes the wave count, shapes, name and symmetry; the peak
// hour moves the phases and hue and the longest streak thickens the strands. Every double is
// computed in one fixed order so that the same DNA comes out on every machine.
namespace lexmoor::WriterDNABuilder {

inline constexpr std::array<std::string_view, 10> names{
    "Ember Cascade", "Ashen Helix", "Cinder Tide", "Nocturne",    "Solstice",
    "Wildfire",      "Quill Storm", "Ink Vein",    "Solar Drift", "Midnight Bloom",
};

// Reads only the hour histogram and the longest streak of the inputs.
WriterDNA dna(std::uint64_t seed, const WriterIdentityInputs& inputs);

}  // namespace lexmoor::WriterDNABuilder
