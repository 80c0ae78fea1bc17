#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service-client/WireReader.h"

namespace lexmoor {

// A community challenge with its board, identified by `id`.
struct CommunityChallenge {
    struct BoardRow {
        std::int64_t rank = 0;
        std::optional<std::string> username = std::nullopt;
        std::string displayName;
        std::optional<std::string> writerTitle = std::nullopt;
        std::int64_t value = 0;

        // The user name when present, else "#" and the rank ("#3", "#-1").
        std::string id() const;

        friend bool operator==(const BoardRow&, const BoardRow&) = default;
    };

    std::string id;
    std::string title;
    std::string description;
    std::optional<std::int64_t> target = std::nullopt;
    std::int64_t participantCount = 0;
    bool joined = false;
    std::int64_t yourValue = 0;
    // In the service's order.
    std::vector<BoardRow> board;

    // `yourValue` / `target`, capped at 1 with no lower cap; 0 without a positive target.
    double progress() const;
    // `yourValue` reached `target`; false without a target.
    bool isComplete() const { return target && yourValue >= *target; }

    friend bool operator==(const CommunityChallenge&, const CommunityChallenge&) = default;
};

struct ChallengeDTO {
    struct BoardRowDTO {
        std::int64_t rank = 0;
        std::optional<std::string> username;
        std::optional<std::string> displayName;
        std::optional<std::string> writerTitle;
        std::int64_t value = 0;
        static BoardRowDTO decodeWire(const wire::Reader& reader);
    };

    std::string id;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::int64_t> target;
    std::optional<std::int64_t> participantCount;
    std::optional<bool> joined;
    std::optional<std::int64_t> yourValue;
    std::optional<std::vector<BoardRowDTO>> board;

    CommunityChallenge model() const;
    static ChallengeDTO decodeWire(const wire::Reader& reader);
};

struct ChallengesResponseDTO {
    std::vector<ChallengeDTO> challenges;
    static ChallengesResponseDTO decodeWire(const wire::Reader& reader);
};

struct ChallengeResponseDTO {
    ChallengeDTO challenge;
    static ChallengeResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CommunityChallenge::BoardRow> {
    std::size_t operator()(const lexmoor::CommunityChallenge::BoardRow& value) const noexcept;
};

template <>
struct std::hash<lexmoor::CommunityChallenge> {
    std::size_t operator()(const lexmoor::CommunityChallenge& value) const noexcept;
};
