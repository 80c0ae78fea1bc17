#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/WritingApplication.h"
#include "tracking/AdapterRegistry.h"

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

// Which rows of `recorded` no window meets while `installed` are installed: a row under an
// installed application's own id or one of its former ids, in any ASCII case, beside the row
// standingApplicationRow picks for it. The resolver turns every window of such an id into
// the application, so the engine meets that one row only. A row the rule picks for any
// installed application is never among them; rows of an application not installed are not
// either, since a window whose own id is exactly theirs meets each of them. One flag per row.
std::vector<bool> unmetApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed);

}  // namespace lexmoor
