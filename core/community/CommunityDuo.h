#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/EnumTable.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// Two writers sharing one weekly word target, seen from the signed-in writer; identified by
// `id`.
struct CommunityDuo {
    enum class Status { invited, active, declined, ended };

    std::string id;
    // False only when the service names this writer's role "partner" (the invited side).
    bool isRequester = true;
    Status status = Status::invited;
    std::int64_t target = 0;
    std::optional<std::string> partnerUsername = std::nullopt;
    std::optional<std::string> partnerDisplayName = std::nullopt;
    std::optional<std::string> partnerWriterTitle = std::nullopt;
    std::int64_t yourWeekWords = 0;
    std::int64_t partnerWeekWords = 0;

    // The display name when present (even empty), else the user name, else "your duo".
    std::string partnerName() const;
    // Both week counts come from the service, so the sum saturates at the 64-bit range.
    std::int64_t combinedWeekWords() const;
    // combinedWeekWords / target, capped at 1 with no lower cap; 0 without a positive target.
    double progress() const;
    bool isIncomingInvite() const { return !isRequester && status == Status::invited; }

    friend bool operator==(const CommunityDuo&, const CommunityDuo&) = default;
};

template <>
struct EnumTable<CommunityDuo::Status> {
    using Status = CommunityDuo::Status;
    static constexpr std::array entries{
        EnumEntry<Status>{Status::invited, "invited", "Invited"},
        EnumEntry<Status>{Status::active, "active", "Active"},
        EnumEntry<Status>{Status::declined, "declined", "Declined"},
        EnumEntry<Status>{Status::ended, "ended", "Ended"},
    };
};

struct DuoDTO {
    std::string id;
    std::optional<std::string> role;
    std::string status;
    std::optional<std::int64_t> target;
    std::optional<std::string> partnerUsername;
    std::optional<std::string> partnerDisplayName;
    std::optional<std::string> partnerWriterTitle;
    std::optional<std::int64_t> yourWeekWords;
    std::optional<std::int64_t> partnerWeekWords;

    // The default weekly target when the service sends none.
    static constexpr std::int64_t kDefaultTarget = 15000;

    // Never fails: an unknown status reads as `invited`, a missing target as 15,000 and
    // missing week counts as 0.
    CommunityDuo model() const;
    static DuoDTO decodeWire(const wire::Reader& reader);
};

struct DuosResponseDTO {
    std::vector<DuoDTO> duos;
    static DuosResponseDTO decodeWire(const wire::Reader& reader);
};

struct DuoResponseDTO {
    DuoDTO duo;
    static DuoResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CommunityDuo> {
    std::size_t operator()(const lexmoor::CommunityDuo& value) const noexcept;
};
