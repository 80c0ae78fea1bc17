#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/WritingApplication.h"

namespace lexmoor {

// The stored row that stands for an application: the row under its own id, else the first
// row, in the store's order (`recorded` as WritingApplicationRepository::all() gives it),
// under one of the ids an earlier version gave its windows, ignoring case. None: no row. An
// empty `bundleIdentifier` (a window known only by a former id) matches no row by itself.
//
// The engine (for the window in front) and the lists that add editors (the picker, Refresh,
// the onboarding) all ask this, so the row a writer takes up in a list is the row the engine
// tracks. A former id is a window's class, which the window gives in its own case and the
// listing only as its program names it: no case is preferred, or the two sides, each knowing
// another case, would meet different rows. ASCII case, as the resolver compares classes,
// programs and desktop ids.
const WritingApplication* standingApplicationRow(
    std::span<const WritingApplication> recorded, std::string_view bundleIdentifier,
    std::span<const std::string> formerBundleIdentifiers);

}  // namespace lexmoor
