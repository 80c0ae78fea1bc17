#include <gtest/gtest.h>

#include <optional>

#include "WireTestSupport.h"
#include "community/ProfileAnalytics.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using TopLink = ProfileAnalytics::TopLink;

TEST(ProfileAnalytics, RepliesBecomeRecordsWithDefaults) {
    struct Row {
        const char* reply;
        std::optional<ProfileAnalytics> expected;
    };
    const Row rows[] = {
        {"{}", ProfileAnalytics{false, 0, 0, {}}},
        {R"({"enabled": true, "total_views": 12, "views_last30": 5})",
         ProfileAnalytics{true, 12, 5, {}}},
        {R"({"views_last_30": 5})", ProfileAnalytics{false, 0, 5, {}}},
        {R"({"total_views": null, "enabled": null, "top_links": null})",
         ProfileAnalytics{false, 0, 0, {}}},
        {R"({"total_views": -3, "views_last30": 9,
             "top_links": [{"label": "A", "clicks": 1}, {"label": "B", "clicks": 7},
                           {"label": "A", "clicks": 2}]})",
         ProfileAnalytics{false, -3, 9, {{"A", 1}, {"B", 7}, {"A", 2}}}},
        // Not the converted spelling: ignored.
        {R"({"viewsLastThirty": 5, "totalViews": 4})", ProfileAnalytics{false, 4, 0, {}}},
        {R"({"top_links": [{"label": "A"}]})", std::nullopt},
        {R"({"top_links": [{"clicks": 1}]})", std::nullopt},
        {R"({"top_links": {}})", std::nullopt},
        {R"({"enabled": "true"})", std::nullopt},
        {R"({"total_views": 1.5})", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        if (row.expected) {
            EXPECT_EQ(wire::decodeReply<ProfileAnalyticsDTO>(row.reply).model(), *row.expected);
        } else {
            EXPECT_TRUE(wiretest::failsToDecode<ProfileAnalyticsDTO>(row.reply));
        }
    }
}

TEST(ProfileAnalytics, EqualityAndHashFollowTheLinkOrder) {
    const ProfileAnalytics base{true, 10, 4, {{"A", 1}, {"B", 2}}};
    records::expectEachFieldChangeBreaksEquality<ProfileAnalytics>(
        base, {"enabled", "totalViews", "viewsLast30", "topLinks"},
        {{"enabled", [](ProfileAnalytics& a) { a.enabled = false; }},
         {"totalViews", [](ProfileAnalytics& a) { a.totalViews = 11; }},
         {"viewsLast30", [](ProfileAnalytics& a) { a.viewsLast30 = 5; }},
         {"topLinks", [](ProfileAnalytics& a) { std::swap(a.topLinks[0], a.topLinks[1]); }},
         {"topLinks", [](ProfileAnalytics& a) { a.topLinks[0].clicks = 9; }},
         {"topLinks", [](ProfileAnalytics& a) { a.topLinks[0].label = "Z"; }}});
}

}  // namespace
}  // namespace lexmoor
