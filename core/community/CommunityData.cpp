#include "community/CommunityData.h"

#include "community/CommunityFileDate.h"

namespace lexmoor {

CommunityData CommunityData::empty(Date updatedAt) {
    return CommunityData{
        .schemaVersion = 1,
        .profiles = {},
        .followedProfileIDs = {},
        .updatedAt = updatedAt,
    };
}

const CommunityProfile* CommunityData::currentUserProfile() const {
    for (const CommunityProfile& profile : profiles) {
        if (profile.isCurrentUser) {
            return &profile;
        }
    }
    return nullptr;
}

CommunityData CommunityData::decodeJson(const json::Reader& reader) {
    return CommunityData{
        .schemaVersion = reader.required<std::int64_t>("schemaVersion"),
        .profiles = reader.required<std::vector<CommunityProfile>>("profiles"),
        .followedProfileIDs = reader.required<std::vector<std::string>>("followedProfileIDs"),
        .updatedAt = community::requiredFileDate(reader, "updatedAt"),
    };
}

void CommunityData::encodeJson(json::Writer& writer) const {
    writer.required("schemaVersion", schemaVersion);
    writer.required("profiles", profiles);
    writer.required("followedProfileIDs", followedProfileIDs);
    writer.required("updatedAt", updatedAt);
}

}  // namespace lexmoor
