#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "community/CommunityDuo.h"

namespace lexmoor::app::screens {

// The writer's share of the global goal: two decimals, four below 0.01, a full stop in every
// locale, then "%". "—" for a value that is not a finite number.
std::string sharePercentText(double percent);

// What a progress bar draws of a fraction from the service: clamped to 0...1, and empty for
// NaN and both infinities (an infinite share is not a full bar).
double barFraction(double value);

// "0 writers joined", "1 writer joined", "2 writers joined": plain digits.
std::string participantLine(std::int64_t count);

// Invitations other writers sent, and the active duos, each in the list's order. Invitations
// the writer sent that are still pending, and declined or ended duos, are in neither.
std::vector<CommunityDuo> incomingDuoInvitations(const std::vector<CommunityDuo>& duos);
std::vector<CommunityDuo> activeDuos(const std::vector<CommunityDuo>& duos);

}  // namespace lexmoor::app::screens
