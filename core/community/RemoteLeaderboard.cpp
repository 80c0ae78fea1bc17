#include "community/RemoteLeaderboard.h"

#include "community/RankedRowID.h"
#include "model/HashCombine.h"
#include "model/NumberText.h"

namespace lexmoor {

std::string RemoteLeaderboardEntry::id() const {
    return rankedRowID(username, rank);
}

LeaderboardResponseDTO::Entry LeaderboardResponseDTO::Entry::decodeWire(
    const wire::Reader& reader) {
    return Entry{
        reader.required<std::int64_t>("rank"),       reader.optional<std::string>("username"),
        reader.required<std::string>("displayName"), reader.optional<std::string>("avatarUrl"),
        reader.optional<std::string>("writerTitle"), reader.optional<std::string>("dnaName"),
        reader.required<std::int64_t>("value")};
}

LeaderboardResponseDTO LeaderboardResponseDTO::decodeWire(const wire::Reader& reader) {
    return LeaderboardResponseDTO{reader.required<std::vector<Entry>>("entries"),
                                  reader.optional<std::string>("nextCursor")};
}

LeaderboardStandingDTO LeaderboardStandingDTO::decodeWire(const wire::Reader& reader) {
    return LeaderboardStandingDTO{reader.optional<std::int64_t>("value"),
                                  reader.optional<std::int64_t>("rank"),
                                  reader.optional<bool>("eligible")};
}

RemoteLeaderboard RemoteLeaderboard::make(CommunityBoard board, const LeaderboardResponseDTO& reply,
                                          const std::optional<LeaderboardStandingDTO>& standing) {
    RemoteLeaderboard result;
    result.board = board;
    result.entries.reserve(reply.entries.size());
    for (const auto& entry : reply.entries) {
        result.entries.push_back({entry.rank, entry.username, entry.displayName, entry.avatarUrl,
                                  entry.writerTitle, entry.dnaName, entry.value});
    }
    if (standing) {
        result.yourRank = standing->rank;
        result.yourValue = standing->value;
        result.eligible = standing->eligible.value_or(false);
    }
    return result;
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::RemoteLeaderboardEntry>::operator()(
    const lexmoor::RemoteLeaderboardEntry& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.rank)
        .add(value.username)
        .add(value.displayName)
        .add(value.avatarURL)
        .add(value.writerTitle)
        .add(value.dnaName)
        .add(value.value)
        .value();
}
