#include "community/CommunityChallenge.h"

#include <algorithm>

#include "community/RankedRowID.h"
#include "model/HashCombine.h"
#include "model/NumberText.h"

namespace lexmoor {

std::string CommunityChallenge::BoardRow::id() const {
    return rankedRowID(username, rank);
}

double CommunityChallenge::progress() const {
    if (!target || *target <= 0) {
        return 0;
    }
    return std::min(1.0, static_cast<double>(yourValue) / static_cast<double>(*target));
}

ChallengeDTO::BoardRowDTO ChallengeDTO::BoardRowDTO::decodeWire(const wire::Reader& reader) {
    return BoardRowDTO{
        reader.required<std::int64_t>("rank"), reader.optional<std::string>("username"),
        reader.optional<std::string>("displayName"), reader.optional<std::string>("writerTitle"),
        reader.required<std::int64_t>("value")};
}

ChallengeDTO ChallengeDTO::decodeWire(const wire::Reader& reader) {
    return ChallengeDTO{reader.required<std::string>("id"),
                        reader.required<std::string>("title"),
                        reader.optional<std::string>("description"),
                        reader.optional<std::int64_t>("target"),
                        reader.optional<std::int64_t>("participantCount"),
                        reader.optional<bool>("joined"),
                        reader.optional<std::int64_t>("yourValue"),
                        reader.optional<std::vector<BoardRowDTO>>("board")};
}

CommunityChallenge ChallengeDTO::model() const {
    CommunityChallenge result{id,
                              title,
                              description.value_or(std::string()),
                              target,
                              participantCount.value_or(0),
                              joined.value_or(false),
                              yourValue.value_or(0),
                              {}};
    if (board) {
        result.board.reserve(board->size());
        for (const auto& row : *board) {
            result.board.push_back({row.rank, row.username,
                                    row.displayName.value_or(row.username.value_or(std::string())),
                                    row.writerTitle, row.value});
        }
    }
    return result;
}

ChallengesResponseDTO ChallengesResponseDTO::decodeWire(const wire::Reader& reader) {
    return ChallengesResponseDTO{reader.required<std::vector<ChallengeDTO>>("challenges")};
}

ChallengeResponseDTO ChallengeResponseDTO::decodeWire(const wire::Reader& reader) {
    return ChallengeResponseDTO{reader.required<ChallengeDTO>("challenge")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::CommunityChallenge::BoardRow>::operator()(
    const lexmoor::CommunityChallenge::BoardRow& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.rank)
        .add(value.username)
        .add(value.displayName)
        .add(value.writerTitle)
        .add(value.value)
        .value();
}

std::size_t std::hash<lexmoor::CommunityChallenge>::operator()(
    const lexmoor::CommunityChallenge& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.title)
        .add(value.description)
        .add(value.target)
        .add(value.participantCount)
        .add(value.joined)
        .add(value.yourValue)
        .add(value.board)
        .value();
}
