#include "tracking/StandingApplicationRow.h"

#include <algorithm>
#include <set>

#include "tracking/OwnApplication.h"
#include "tracking/adapters/ApplicationLocator.h"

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

std::span<const std::string> windowFormerBundleIdentifiers(
    std::span<const std::string> listedFormerBundleIdentifiers) {
    return listedFormerBundleIdentifiers.first(
        std::min<std::size_t>(listedFormerBundleIdentifiers.size(), 1));
}

const WritingApplication* installedApplicationRow(
    std::span<const WritingApplication> recorded, std::string_view bundleIdentifier,
    std::span<const std::string> listedFormerBundleIdentifiers) {
    return standingApplicationRow(recorded, bundleIdentifier,
                                  windowFormerBundleIdentifiers(listedFormerBundleIdentifiers));
}

std::vector<ApplicationRows> installedApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed) {
    std::vector<ApplicationRows> rows(installed.size());
    std::vector<bool> standing(recorded.size(), false);
    for (std::size_t which = 0; which < installed.size(); ++which) {
        const AdapterRegistry::InstalledApplication& application = installed[which];
        rows[which].standing = installedApplicationRow(recorded, application.bundleIdentifier,
                                                       application.formerBundleIdentifiers);
        if (rows[which].standing != nullptr) {
            standing[static_cast<std::size_t>(rows[which].standing - recorded.data())] = true;
        }
    }
    for (std::size_t which = 0; which < installed.size(); ++which) {
        const AdapterRegistry::InstalledApplication& application = installed[which];
        for (std::size_t index = 0; index < recorded.size(); ++index) {
            const std::string& id = recorded[index].bundleIdentifier;
            // An empty id is no window's; a row some application's windows meet is its own.
            if (id.empty() || standing[index]) {
                continue;
            }
            if (equalsIgnoringASCIICase(id, application.bundleIdentifier) ||
                std::any_of(application.formerBundleIdentifiers.begin(),
                            application.formerBundleIdentifiers.end(),
                            [&](const std::string& former) {
                                return equalsIgnoringASCIICase(id, former);
                            })) {
                rows[which].twins.push_back(&recorded[index]);
            }
        }
    }
    return rows;
}

std::vector<AdapterRegistry::InstalledApplication> withListedApplications(
    std::vector<AdapterRegistry::InstalledApplication> known) {
    std::set<std::string, std::less<>> seen;
    for (const AdapterRegistry::InstalledApplication& application : known) {
        seen.insert(application.bundleIdentifier);
    }
    for (ListedApplication& listed : ApplicationLocator::listedApplications()) {
        if (listed.bundleIdentifier == kOwnBundleIdentifier ||
            !seen.insert(listed.bundleIdentifier).second) {
            continue;
        }
        const AdapterType type = AdapterRegistry::defaultAdapterType(listed.bundleIdentifier);
        known.push_back(AdapterRegistry::InstalledApplication{
            .bundleIdentifier = std::move(listed.bundleIdentifier),
            .displayName = std::move(listed.displayName),
            .adapterType = type,
            .formerBundleIdentifiers = std::move(listed.formerBundleIdentifiers),
        });
    }
    return known;
}

std::vector<bool> unmetApplicationRows(
    std::span<const WritingApplication> recorded,
    std::span<const AdapterRegistry::InstalledApplication> installed) {
    std::vector<bool> unmet(recorded.size(), false);
    for (const ApplicationRows& rows : installedApplicationRows(recorded, installed)) {
        for (const WritingApplication* twin : rows.twins) {
            unmet[static_cast<std::size_t>(twin - recorded.data())] = true;
        }
    }
    return unmet;
}

}  // namespace lexmoor
