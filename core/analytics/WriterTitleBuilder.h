#pragma once

#include <cstdint>
#include <span>

#include "analytics/GroupedNumberFormatter.h"
#include "analytics/WriterIdentityInputs.h"
#include "analytics/WriterTitle.h"

// Pure functions: the same title for the same inputs, seed and locale on every machine.
namespace lexmoor::WriterTitleBuilder {

// Grouped counts in the epithets use `numbers`; by default the user's locale.
WriterTitle title(const WriterIdentityInputs& inputs, std::uint64_t seed,
                  const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current());

// The writer's peak hour: the lowest index of the largest entry, 9 when there is no positive
// entry.
std::int64_t primaryHour(std::span<const std::int64_t> hourHistogram);

// Hours outside 5 to 20, negative ones and 24 or more included, are night.
WriterTitle::TimeOfDay timeOfDay(std::int64_t hour);

// The first of the ordered archetype rules that holds.
WriterTitle::Archetype archetype(const WriterIdentityInputs& inputs);

// Share of the words written on Sunday and Saturday; 0 unless the list holds exactly the seven
// weekdays and a positive total.
double weekendShare(std::span<const std::int64_t> weekdayHistogram);

}  // namespace lexmoor::WriterTitleBuilder
