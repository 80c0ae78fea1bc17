#include "community/AppNotification.h"

#include <array>
#include <utility>

#include "model/HashCombine.h"

namespace lexmoor {

std::string_view AppNotification::systemImage() const {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSymbols{{
        {"follow", "person.badge.plus"},
        {"cheer", "hands.clap"},
        {"comment", "text.bubble"},
        {"duo", "person.2"},
        {"sprint", "timer"},
        {"milestone", "flag.checkered"},
    }};
    for (const auto& [name, symbol] : kSymbols) {
        if (kind == name) {
            return symbol;
        }
    }
    return "bell";
}

AppNotificationDTO::Actor AppNotificationDTO::Actor::decodeWire(const wire::Reader& reader) {
    return Actor{reader.optional<std::string>("username"),
                 reader.optional<std::string>("displayName")};
}

AppNotificationDTO AppNotificationDTO::decodeWire(const wire::Reader& reader) {
    return AppNotificationDTO{
        reader.required<std::string>("id"),      reader.required<std::string>("kind"),
        reader.required<std::string>("message"), reader.optional<std::string>("url"),
        reader.required<bool>("read"),           reader.required<std::string>("createdAt"),
        reader.optional<Actor>("actor")};
}

AppNotification AppNotificationDTO::model() const {
    AppNotification result{id, kind, message, url, read, createdAt, std::nullopt, std::nullopt};
    if (actor) {
        result.actorUsername = actor->username;
        result.actorDisplayName = actor->displayName;
    }
    return result;
}

NotificationsResponseDTO NotificationsResponseDTO::decodeWire(const wire::Reader& reader) {
    return NotificationsResponseDTO{
        reader.required<std::vector<AppNotificationDTO>>("notifications"),
        reader.required<std::int64_t>("unread")};
}

ReadResponseDTO ReadResponseDTO::decodeWire(const wire::Reader& reader) {
    return ReadResponseDTO{reader.required<std::int64_t>("unread")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::AppNotification>::operator()(
    const lexmoor::AppNotification& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.kind)
        .add(value.message)
        .add(value.url)
        .add(value.read)
        .add(value.createdAt)
        .add(value.actorUsername)
        .add(value.actorDisplayName)
        .value();
}
