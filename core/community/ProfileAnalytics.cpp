#include "community/ProfileAnalytics.h"

#include "model/HashCombine.h"

namespace lexmoor {

ProfileAnalyticsDTO::Link ProfileAnalyticsDTO::Link::decodeWire(const wire::Reader& reader) {
    return Link{reader.required<std::string>("label"), reader.required<std::int64_t>("clicks")};
}

ProfileAnalyticsDTO ProfileAnalyticsDTO::decodeWire(const wire::Reader& reader) {
    return ProfileAnalyticsDTO{reader.optional<bool>("enabled"),
                               reader.optional<std::int64_t>("totalViews"),
                               reader.optional<std::int64_t>("viewsLast30"),
                               reader.optional<std::vector<Link>>("topLinks")};
}

ProfileAnalytics ProfileAnalyticsDTO::model() const {
    ProfileAnalytics result;
    result.enabled = enabled.value_or(false);
    result.totalViews = totalViews.value_or(0);
    result.viewsLast30 = viewsLast30.value_or(0);
    if (topLinks) {
        result.topLinks.reserve(topLinks->size());
        for (const auto& link : *topLinks) {
            result.topLinks.push_back({link.label, link.clicks});
        }
    }
    return result;
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::ProfileAnalytics::TopLink>::operator()(
    const lexmoor::ProfileAnalytics::TopLink& value) const noexcept {
    return lexmoor::HashCombiner().add(value.label).add(value.clicks).value();
}

std::size_t std::hash<lexmoor::ProfileAnalytics>::operator()(
    const lexmoor::ProfileAnalytics& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.enabled)
        .add(value.totalViews)
        .add(value.viewsLast30)
        .add(value.topLinks)
        .value();
}
