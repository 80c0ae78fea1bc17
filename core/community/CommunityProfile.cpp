#include "community/CommunityProfile.h"

#include "community/Initials.h"
#include "model/HashCombine.h"

namespace lexmoor {

std::string CommunityProfile::initials() const {
    return lexmoor::initials(displayName);
}

CommunityProfile CommunityProfile::decodeJson(const json::Reader& reader) {
    return CommunityProfile{
        .id = reader.required<std::string>("id"),
        .displayName = reader.required<std::string>("displayName"),
        .isCurrentUser = reader.required<bool>("isCurrentUser"),
        .stats = reader.required<PublicStats>("stats"),
        .isSample = reader.required<bool>("isSample"),
        .identity = reader.optional<PublicIdentity>("identity"),
    };
}

void CommunityProfile::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("displayName", displayName);
    writer.required("isCurrentUser", isCurrentUser);
    writer.required("stats", stats);
    writer.required("isSample", isSample);
    writer.optional("identity", identity);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::CommunityProfile>::operator()(
    const lexmoor::CommunityProfile& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.displayName)
        .add(value.isCurrentUser)
        .add(value.stats)
        .add(value.isSample)
        .add(value.identity)
        .value();
}
