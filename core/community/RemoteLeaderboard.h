#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "community/CommunityBoard.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One row of a fetched online board.
struct RemoteLeaderboardEntry {
    std::int64_t rank = 0;
    std::optional<std::string> username = std::nullopt;
    std::string displayName;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> avatarURL = std::nullopt;
    std::optional<std::string> writerTitle = std::nullopt;
    std::optional<std::string> dnaName = std::nullopt;
    // In the board's unit: words, seconds or sessions.
    std::int64_t value = 0;

    // The user name when present, else "#" and the rank.
    std::string id() const;

    friend bool operator==(const RemoteLeaderboardEntry&, const RemoteLeaderboardEntry&) = default;
};

struct LeaderboardResponseDTO {
    struct Entry {
        std::int64_t rank = 0;
        std::optional<std::string> username;
        std::string displayName;
        std::optional<std::string> avatarUrl;
        std::optional<std::string> writerTitle;
        std::optional<std::string> dnaName;
        std::int64_t value = 0;
        static Entry decodeWire(const wire::Reader& reader);
    };

    std::vector<Entry> entries;
    // Read and dropped: no further page is ever requested.
    std::optional<std::string> nextCursor;

    static LeaderboardResponseDTO decodeWire(const wire::Reader& reader);
};

// The signed-in writer's own standing; every key optional.
struct LeaderboardStandingDTO {
    std::optional<std::int64_t> value;
    std::optional<std::int64_t> rank;
    std::optional<bool> eligible;

    static LeaderboardStandingDTO decodeWire(const wire::Reader& reader);
};

// One fetched board as the screens show it.
struct RemoteLeaderboard {
    CommunityBoard board = CommunityBoard::wordsWeek;
    std::vector<RemoteLeaderboardEntry> entries;
    std::optional<std::int64_t> yourRank = std::nullopt;
    std::optional<std::int64_t> yourValue = std::nullopt;
    // Whether the service lists the writer on its public boards; false when unknown.
    bool eligible = false;

    // The rows in reply order; without a standing (signed out, or the standing request
    // failed) there is no rank, no value and no eligibility.
    static RemoteLeaderboard make(CommunityBoard board, const LeaderboardResponseDTO& reply,
                                  const std::optional<LeaderboardStandingDTO>& standing);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::RemoteLeaderboardEntry> {
    std::size_t operator()(const lexmoor::RemoteLeaderboardEntry& value) const noexcept;
};
