#include "tracking/StandingApplicationRow.h"

#include <algorithm>

namespace lexmoor {

namespace {

// Not tolower: its answer follows the locale the interface sets.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

const WritingApplication* standingApplicationRow(
    std::span<const WritingApplication> recorded, std::string_view bundleIdentifier,
    std::span<const std::string> formerBundleIdentifiers) {
    const auto first = [&](const auto& matches) -> const WritingApplication* {
        const auto found = std::find_if(recorded.begin(), recorded.end(), matches);
        return found != recorded.end() ? &*found : nullptr;
    };
    // An empty id is a window whose application is known only by a former id.
    if (const WritingApplication* own =
            bundleIdentifier.empty() ? nullptr : first([&](const WritingApplication& application) {
                return application.bundleIdentifier == bundleIdentifier;
            })) {
        return own;
    }
    return first([&](const WritingApplication& application) {
        return std::any_of(formerBundleIdentifiers.begin(), formerBundleIdentifiers.end(),
                           [&](const std::string& former) {
                               return equalsIgnoringASCIICase(application.bundleIdentifier, former);
                           });
    });
}

std::vector<bool> unmetApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed) {
    std::vector<bool> unmet(recorded.size(), false);
    std::vector<bool> standing(recorded.size(), false);
    for (const AdapterRegistry::InstalledApplication& application : installed) {
        const WritingApplication* picked = standingApplicationRow(
            recorded, application.bundleIdentifier, application.formerBundleIdentifiers);
        if (picked != nullptr) {
            standing[static_cast<std::size_t>(picked - recorded.data())] = true;
        }
        for (std::size_t index = 0; index < recorded.size(); ++index) {
            const std::string& id = recorded[index].bundleIdentifier;
            // An empty id is no window's.
            if (id.empty() || &recorded[index] == picked) {
                continue;
            }
            if (equalsIgnoringASCIICase(id, application.bundleIdentifier) ||
                std::any_of(application.formerBundleIdentifiers.begin(),
                            application.formerBundleIdentifiers.end(),
                            [&](const std::string& former) {
                                return equalsIgnoringASCIICase(id, former);
                            })) {
                unmet[index] = true;
            }
        }
    }
    for (std::size_t index = 0; index < recorded.size(); ++index) {
        unmet[index] = unmet[index] && !standing[index];
    }
    return unmet;
}

}  // namespace lexmoor
