#include "community/CommunityDuo.h"

#include <algorithm>

#include "model/HashCombine.h"
#include "model/Numeric.h"

namespace lexmoor {

std::string CommunityDuo::partnerName() const {
    if (partnerDisplayName) {
        return *partnerDisplayName;
    }
    if (partnerUsername) {
        return *partnerUsername;
    }
    return "your duo";
}

std::int64_t CommunityDuo::combinedWeekWords() const {
    return saturatingAdd(yourWeekWords, partnerWeekWords);
}

double CommunityDuo::progress() const {
    if (target <= 0) {
        return 0;
    }
    return std::min(1.0, static_cast<double>(combinedWeekWords()) / static_cast<double>(target));
}

CommunityDuo DuoDTO::model() const {
    return CommunityDuo{
        id,
        role != "partner",
        enumFromRaw<CommunityDuo::Status>(status).value_or(CommunityDuo::Status::invited),
        target.value_or(kDefaultTarget),
        partnerUsername,
        partnerDisplayName,
        partnerWriterTitle,
        yourWeekWords.value_or(0),
        partnerWeekWords.value_or(0)};
}

DuoDTO DuoDTO::decodeWire(const wire::Reader& reader) {
    return DuoDTO{reader.required<std::string>("id"),
                  reader.optional<std::string>("role"),
                  reader.required<std::string>("status"),
                  reader.optional<std::int64_t>("target"),
                  reader.optional<std::string>("partnerUsername"),
                  reader.optional<std::string>("partnerDisplayName"),
                  reader.optional<std::string>("partnerWriterTitle"),
                  reader.optional<std::int64_t>("yourWeekWords"),
                  reader.optional<std::int64_t>("partnerWeekWords")};
}

DuosResponseDTO DuosResponseDTO::decodeWire(const wire::Reader& reader) {
    return DuosResponseDTO{reader.required<std::vector<DuoDTO>>("duos")};
}

DuoResponseDTO DuoResponseDTO::decodeWire(const wire::Reader& reader) {
    return DuoResponseDTO{reader.required<DuoDTO>("duo")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::CommunityDuo>::operator()(
    const lexmoor::CommunityDuo& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.isRequester)
        .add(value.status)
        .add(value.target)
        .add(value.partnerUsername)
        .add(value.partnerDisplayName)
        .add(value.partnerWriterTitle)
        .add(value.yourWeekWords)
        .add(value.partnerWeekWords)
        .value();
}
