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

// The id the editor's own windows carried before, of the former ids an installed application
// is listed with: the first, the one the windows of the program its entry starts had
// (ListedApplication lists it first). A window carries one class, so of rows under two former
// ids the editor's windows meet the row under that one; the other is met only by a window of
// the other program. Empty without former ids.
std::span<const std::string> windowFormerBundleIdentifiers(
    std::span<const std::string> listedFormerBundleIdentifiers);

// The row an installed application's own windows meet: standingApplicationRow for its own id
// and the former id of its windows, given the former ids it is listed with. The row a list
// that adds an editor takes up (the picker, Refresh, the onboarding), so that the editor the
// writer chose is tracked. None: no row its windows meet, though rows its listing names may
// be stored.
const WritingApplication* installedApplicationRow(
    std::span<const WritingApplication> recorded, std::string_view bundleIdentifier,
    std::span<const std::string> listedFormerBundleIdentifiers);

// The rows of one installed application: the row its own windows meet, and the rows an earlier
// version left for it beside that one, which no window meets.
struct ApplicationRows {
    // installedApplicationRow; none: no row.
    const WritingApplication* standing = nullptr;
    // Rows under its own id in another ASCII case or under one of its former ids in any case,
    // other than `standing` and than the row any installed application's windows meet, in the
    // store's order. Rows of an application not installed are never among them, since a
    // window whose own id is exactly theirs meets each of them.
    std::vector<const WritingApplication*> twins;
};

// Per installed application, in the order of `installed`: the rows of `recorded` (as
// WritingApplicationRepository::all() gives them) that stand for it.
std::vector<ApplicationRows> installedApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed);

// `known` (AdapterRegistry::installedApplications()), then every other application the menus
// show (ApplicationLocator::listedApplications()) under its name and default adapter type,
// each with the ids its windows had before: every installed editor whose rows the lists fold,
// known or not. Quorvane itself is left out.
std::vector<AdapterRegistry::InstalledApplication> withListedApplications(
    std::vector<AdapterRegistry::InstalledApplication> known);

// Which rows of `recorded` no window meets while `installed` are installed: a twin of an
// installed application (installedApplicationRows). One flag per row.
std::vector<bool> unmetApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed);

}  // namespace lexmoor
