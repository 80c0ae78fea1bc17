#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "community/CommunityProfile.h"
#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// The whole local community document: the stored profiles, the followed identifiers and the
// time of the last change. Nothing checks that identifiers are unique or that followed ones
// name stored profiles (a followed sample exists only while samples are shown).
struct CommunityData {
    // Any stored value is accepted and kept; this build writes 1.
    std::int64_t schemaVersion = 1;
    std::vector<CommunityProfile> profiles{};
    // In the order followed, without duplicates.
    std::vector<std::string> followedProfileIDs{};
    Date updatedAt{};

    // Version 1, nothing stored, stamped with `updatedAt` (its holder's clock says when).
    static CommunityData empty(Date updatedAt);

    // The first profile marked as the user's own.
    const CommunityProfile* currentUserProfile() const;

    friend bool operator==(const CommunityData&, const CommunityData&) = default;

    static CommunityData decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
