#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service-client/WireReader.h"

namespace lexmoor {

// Anonymous, aggregate insights about the signed-in writer's author page. Taken as the
// service sends them: no clamping, no reordering of the links.
struct ProfileAnalytics {
    struct TopLink {
        std::string label;
        std::int64_t clicks = 0;

        friend bool operator==(const TopLink&, const TopLink&) = default;
    };

    bool enabled = false;
    std::int64_t totalViews = 0;
    std::int64_t viewsLast30 = 0;
    std::vector<TopLink> topLinks;

    friend bool operator==(const ProfileAnalytics&, const ProfileAnalytics&) = default;
};

// The reply of the analytics call (no envelope); every key optional.
struct ProfileAnalyticsDTO {
    struct Link {
        std::string label;
        std::int64_t clicks = 0;
        static Link decodeWire(const wire::Reader& reader);
    };

    std::optional<bool> enabled;
    std::optional<std::int64_t> totalViews;
    // Filled by "views_last30" and by "views_last_30" alike.
    std::optional<std::int64_t> viewsLast30;
    std::optional<std::vector<Link>> topLinks;

    ProfileAnalytics model() const;
    static ProfileAnalyticsDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::ProfileAnalytics::TopLink> {
    std::size_t operator()(const lexmoor::ProfileAnalytics::TopLink& value) const noexcept;
};

template <>
struct std::hash<lexmoor::ProfileAnalytics> {
    std::size_t operator()(const lexmoor::ProfileAnalytics& value) const noexcept;
};
