#pragma once

#include <map>
#include <optional>
#include <string>

#include "model/ActivityEventType.h"
#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// One thing the tracking engine observed. Made once and never updated. Build with designated
// initializers; optional fields left out are absent, and callers give every other field
// (`metadata` included, usually empty).
struct ActivityEvent {
    std::string id{};
    Date timestamp{};
    // The application that was current, if any.
    std::optional<std::string> applicationID{};
    ActivityEventType eventType = ActivityEventType::applicationFocused;
    // The session that was open, if any.
    std::optional<std::string> sessionID{};
    // Free key/value details, stored and exported unchanged.
    std::map<std::string, std::string> metadata{};

    friend bool operator==(const ActivityEvent&, const ActivityEvent&) = default;

    static ActivityEvent decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
