#include "community/BuddySprint.h"

#include "community/ISO8601.h"
#include "model/HashCombine.h"

namespace lexmoor {

std::string BuddySprint::buddyName() const {
    if (buddyDisplayName) {
        return *buddyDisplayName;
    }
    if (buddyUsername) {
        return *buddyUsername;
    }
    return "your buddy";
}

std::optional<BuddySprint> BuddySprintDTO::model() const {
    const std::optional<Date> start = ISO8601::date(startsAt);
    if (!start) {
        return std::nullopt;
    }
    return BuddySprint{
        id,
        role != "guest",
        buddyUsername,
        buddyDisplayName,
        *start,
        durationSeconds,
        enumFromRaw<BuddySprint::Status>(status).value_or(BuddySprint::Status::invited),
        yourCompleted.value_or(false),
        theirCompleted.value_or(false)};
}

BuddySprintDTO BuddySprintDTO::decodeWire(const wire::Reader& reader) {
    return BuddySprintDTO{reader.required<std::string>("id"),
                          reader.optional<std::string>("role"),
                          reader.optional<std::string>("buddyUsername"),
                          reader.optional<std::string>("buddyDisplayName"),
                          reader.required<std::string>("startsAt"),
                          reader.required<std::int64_t>("durationSeconds"),
                          reader.required<std::string>("status"),
                          reader.optional<bool>("yourCompleted"),
                          reader.optional<bool>("theirCompleted")};
}

std::vector<BuddySprint> BuddySprintsResponseDTO::models() const {
    std::vector<BuddySprint> result;
    result.reserve(sprints.size());
    for (const auto& sprint : sprints) {
        if (auto model = sprint.model()) {
            result.push_back(std::move(*model));
        }
    }
    return result;
}

BuddySprintsResponseDTO BuddySprintsResponseDTO::decodeWire(const wire::Reader& reader) {
    return BuddySprintsResponseDTO{reader.required<std::vector<BuddySprintDTO>>("sprints"),
                                   reader.required<std::int64_t>("completedCount")};
}

BuddySprintResponseDTO BuddySprintResponseDTO::decodeWire(const wire::Reader& reader) {
    return BuddySprintResponseDTO{reader.required<BuddySprintDTO>("sprint")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::BuddySprint>::operator()(
    const lexmoor::BuddySprint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.isHost)
        .add(value.buddyUsername)
        .add(value.buddyDisplayName)
        .add(value.startsAt)
        .add(value.durationSeconds)
        .add(value.status)
        .add(value.yourCompleted)
        .add(value.theirCompleted)
        .value();
}
