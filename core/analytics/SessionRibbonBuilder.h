#pragma once

#include <cstdint>
#include <string_view>

#include "analytics/SessionRibbon.h"
#include "model/Date.h"
#include "model/Session.h"
#include "statistics/SessionTimeline.h"

// Pure functions: no state, no clock, the same ribbon for the same inputs on every machine.
namespace lexmoor::SessionRibbonBuilder {

// Words per minute at which the ribbon's heat reaches 1.
inline constexpr double fullHeatWPM = 40;
// Intervals of the word curve; the curve holds one value more.
inline constexpr int curveSamples = 40;

// 64-bit FNV-1a of the text's UTF-8 bytes: the session seed of a session identifier and the
// identity seed of an account key.
std::uint64_t seed(std::string_view text);

// The ribbon of a session from its own fields alone (no events, no snapshots); an open
// session runs up to `now`.
SessionRibbon ribbon(const Session& session, Date now);

// The ribbon of a timeline the caller built.
SessionRibbon ribbon(const SessionTimeline& timeline, std::uint64_t seed);

}  // namespace lexmoor::SessionRibbonBuilder
