#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service-client/WireReader.h"

namespace lexmoor {

// One in-app notification from the service's inbox, identified by `id`.
struct AppNotification {
    std::string id;
    // An open set; chooses the icon.
    std::string kind;
    std::string message;
    // Kept as sent; opened only through webURL().
    std::optional<std::string> url = std::nullopt;
    bool read = false;
    // Exactly as the service sent it; never parsed.
    std::string createdAt;
    std::optional<std::string> actorUsername = std::nullopt;
    std::optional<std::string> actorDisplayName = std::nullopt;

    // The symbol for `kind` by exact comparison; "bell" for any other kind.
    std::string_view systemImage() const;

    friend bool operator==(const AppNotification&, const AppNotification&) = default;
};

struct AppNotificationDTO {
    struct Actor {
        std::optional<std::string> username;
        std::optional<std::string> displayName;
        static Actor decodeWire(const wire::Reader& reader);
    };

    std::string id;
    std::string kind;
    std::string message;
    std::optional<std::string> url;
    bool read = false;
    std::string createdAt;
    std::optional<Actor> actor;

    AppNotification model() const;
    static AppNotificationDTO decodeWire(const wire::Reader& reader);
};

struct NotificationsResponseDTO {
    std::vector<AppNotificationDTO> notifications;
    // The service's own count; never derived from the read flags.
    std::int64_t unread = 0;
    static NotificationsResponseDTO decodeWire(const wire::Reader& reader);
};

struct ReadResponseDTO {
    std::int64_t unread = 0;
    static ReadResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::AppNotification> {
    std::size_t operator()(const lexmoor::AppNotification& value) const noexcept;
};
