#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "community/PublicIdentity.h"
#include "community/PublicStats.h"
#include "model/Json.h"

namespace lexmoor {

// One writer in the local community: the user's own published profile ("local-user") or a
// sample ("sample-1" to "sample-4"). Identified in lists by `id`.
struct CommunityProfile {
    std::string id;
    std::string displayName;
    bool isCurrentUser = false;
    PublicStats stats;
    bool isSample = false;
    // Left out of the file when absent; a missing key or null reads as absent.
    std::optional<PublicIdentity> identity{};

    // Up to two letters for the avatar: the first user-perceived character of each of the
    // first two space-separated words, upper-cased. Empty when the name has no non-space
    // character. Only U+0020 separates words.
    std::string initials() const;

    friend bool operator==(const CommunityProfile&, const CommunityProfile&) = default;

    static CommunityProfile decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CommunityProfile> {
    std::size_t operator()(const lexmoor::CommunityProfile& value) const noexcept;
};
