#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/EnumTable.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// A timed sprint arranged with one other writer. The service owns the status; this side only
// shows it and sends answers and completions.
struct BuddySprint {
    enum class Status { invited, accepted, declined, cancelled, completed };

    std::string id;
    // False when the signed-in writer is the invited guest.
    bool isHost = true;
    std::optional<std::string> buddyUsername = std::nullopt;
    std::optional<std::string> buddyDisplayName = std::nullopt;
    Date startsAt;
    // Taken as sent: no check of sign or size.
    std::int64_t durationSeconds = 0;
    Status status = Status::invited;
    bool yourCompleted = false;
    bool theirCompleted = false;

    // The display name when present (even empty), else the user name, else "your buddy".
    std::string buddyName() const;
    // An invitation from another writer still awaiting this writer's answer.
    bool isIncomingInvite() const { return !isHost && status == Status::invited; }

    friend bool operator==(const BuddySprint&, const BuddySprint&) = default;
};

template <>
struct EnumTable<BuddySprint::Status> {
    using Status = BuddySprint::Status;
    static constexpr std::array entries{
        EnumEntry<Status>{Status::invited, "invited", "Invited"},
        EnumEntry<Status>{Status::accepted, "accepted", "Upcoming"},
        EnumEntry<Status>{Status::declined, "declined", "Declined"},
        EnumEntry<Status>{Status::cancelled, "cancelled", "Cancelled"},
        EnumEntry<Status>{Status::completed, "completed", "Completed"},
    };
};

// "starts_at" and "status" stay text here, so an unreadable time or an unknown status never
// fails a reply; only model() interprets them.
struct BuddySprintDTO {
    std::string id;
    std::optional<std::string> role;
    std::optional<std::string> buddyUsername;
    std::optional<std::string> buddyDisplayName;
    std::string startsAt;
    std::int64_t durationSeconds = 0;
    std::string status;
    std::optional<bool> yourCompleted;
    std::optional<bool> theirCompleted;

    // No sprint when "starts_at" does not read as an ISO 8601 time. The writer is the host
    // unless the role is exactly "guest"; a status outside the five exact raw values reads
    // as `invited`.
    std::optional<BuddySprint> model() const;
    static BuddySprintDTO decodeWire(const wire::Reader& reader);
};

struct BuddySprintsResponseDTO {
    std::vector<BuddySprintDTO> sprints;
    std::int64_t completedCount = 0;

    // Every sprint that converts, in reply order; the unreadable ones are left out.
    std::vector<BuddySprint> models() const;
    static BuddySprintsResponseDTO decodeWire(const wire::Reader& reader);
};

struct BuddySprintResponseDTO {
    BuddySprintDTO sprint;
    static BuddySprintResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::BuddySprint> {
    std::size_t operator()(const lexmoor::BuddySprint& value) const noexcept;
};
