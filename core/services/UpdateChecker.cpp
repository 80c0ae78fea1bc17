#include "services/UpdateChecker.h"

#include <algorithm>

#include "community/WebURL.h"
#include "model/Log.h"
#include "service-client/ServiceAddress.h"
#include "service-client/WireReader.h"

namespace lexmoor {
namespace {

// The reply of GET "/v1/app/latest".
struct LatestResponse {
    std::string version;
    // Absolute, or relative to the service's base address.
    std::string downloadUrl;
    std::optional<std::string> notes;

    static LatestResponse decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("version"),
                reader.required<std::string>("downloadUrl"), reader.optional<std::string>("notes")};
    }
};

// The byte length of the white space or line break that `text` starts with, or 0: ASCII tab to
// carriage return and space, and in UTF-8 U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F and U+3000.
std::size_t spaceLength(std::string_view text) {
    const auto at = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    const unsigned char lead = at(0);
    if ((lead >= 0x09 && lead <= 0x0D) || lead == 0x20) {
        return 1;
    }
    if (lead == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) {
        return 2;
    }
    if (lead == 0xE1 && at(1) == 0x9A && at(2) == 0x80) {
        return 3;
    }
    if (lead == 0xE2 && at(1) == 0x80 &&
        ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF)) {
        return 3;
    }
    if (lead == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) {
        return 3;
    }
    if (lead == 0xE3 && at(1) == 0x80 && at(2) == 0x80) {
        return 3;
    }
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (const std::size_t length = spaceLength(text)) {
        text.remove_prefix(length);
    }
    for (bool trimmedOne = true; trimmedOne && !text.empty();) {
        trimmedOne = false;
        for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
            if (spaceLength(text.substr(text.size() - length)) == length) {
                text.remove_suffix(length);
                trimmedOne = true;
                break;
            }
        }
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '+' || c == '-' ||
           c == '.';
}

// Whether `reference` names its own scheme ("https:", "file:", "javascript:"), so that it is
// taken as it stands instead of being resolved against the base.
bool hasScheme(std::string_view reference) {
    const std::size_t colon = reference.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const std::string_view scheme = reference.substr(0, colon);
    const char first = scheme.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
        return false;
    }
    for (const char c : scheme) {
        if (!isSchemeCharacter(c)) {
            return false;
        }
    }
    return true;
}

// An absolute address is kept exactly as sent; anything else is resolved against the base.
// The result goes to the browser, so only a web address passes: never "file:", "javascript:"
// or our own "quorvane:" links. Unlike a request path, it may lead to another host: downloads
// are often served from elsewhere, and no token goes with them.
std::optional<std::string> downloadAddress(std::string_view base, std::string_view reference) {
    if (hasScheme(reference)) {
        return webURL(reference);
    }
    const auto resolved = address::resolve(base, reference);
    if (!resolved) {
        return std::nullopt;
    }
    return webURL(resolved->url);
}

}  // namespace

UpdateChecker::UpdateChecker(PlatformConfiguration configuration,
                             std::shared_ptr<HTTPTransport> transport)
    : api_(configuration, std::move(transport)), configuration_(std::move(configuration)) {}

std::optional<UpdateInfo> UpdateChecker::check(std::string_view currentVersion,
                                               std::stop_token stop) const noexcept {
    try {
        LatestResponse latest;
        try {
            latest = api_.get<LatestResponse>("/v1/app/latest", stop);
        } catch (...) {
            // Offline, a failing service or an odd reply all read as "no update"; nothing the
            // user needs to hear about.
            Log::app().debug("update check failed");
            return std::nullopt;
        }

        const std::string_view version = trimmed(latest.version);
        const std::string_view reference = trimmed(latest.downloadUrl);
        if (version.empty() || reference.empty()) {
            return std::nullopt;
        }
        auto downloadURL = downloadAddress(configuration_.apiBaseURL, reference);
        if (!downloadURL) {
            return std::nullopt;
        }
        if (compareVersions(version, currentVersion) != std::strong_ordering::greater) {
            return std::nullopt;
        }
        Log::app().notice("app update available: " + std::string(version));

        std::optional<std::string> notes;
        if (latest.notes) {
            if (const std::string_view text = trimmed(*latest.notes); !text.empty()) {
                notes = std::string(text);
            }
        }
        return UpdateInfo{std::string(version), std::move(*downloadURL), std::move(notes)};
    } catch (...) {
        // Only running out of memory gets here; the check is never worth more than no offer.
        return std::nullopt;
    }
}

std::strong_ordering UpdateChecker::compareVersions(std::string_view a,
                                                    std::string_view b) noexcept {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compared as digit text, so a run of any length orders by value and never
            // overflows: leading zeros dropped, then the longer run is the larger, then the
            // first differing digit decides.
            std::size_t endA = i;
            while (endA < a.size() && isDigit(a[endA])) {
                ++endA;
            }
            std::size_t endB = j;
            while (endB < b.size() && isDigit(b[endB])) {
                ++endB;
            }
            std::string_view runA = a.substr(i, endA - i);
            std::string_view runB = b.substr(j, endB - j);
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            if (const auto order = runA.size() <=> runB.size(); order != 0) {
                return order;
            }
            if (const auto order = runA.compare(runB) <=> 0; order != 0) {
                return order;
            }
            i = endA;
            j = endB;
            continue;
        }
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x != y) {
            return x <=> y;
        }
        ++i;
        ++j;
    }
    return (a.size() - i) <=> (b.size() - j);
}

}  // namespace lexmoor
