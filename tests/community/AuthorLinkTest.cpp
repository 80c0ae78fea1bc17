#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "community/AuthorLink.h"
#include "community/RecentActivity.h"
#include "model/Json.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using wiretest::failsToDecode;

TEST(AuthorLink, DecodesFromTheWire) {
    struct Row {
        const char* reply;
        std::optional<AuthorLink> expected;
    };
    const Row rows[] = {
        {R"({"label": "Site", "url": "https://a.example", "kind": "website"})",
         AuthorLink{std::nullopt, "Site", "https://a.example", "website"}},
        {R"({"id": "L1", "label": "", "url": "", "kind": "zine", "clicks": 3})",
         AuthorLink{"L1", "", "", "zine"}},
        {R"({"id": null, "label": "A", "url": "u", "kind": "book"})",
         AuthorLink{std::nullopt, "A", "u", "book"}},
        {R"({"label": "A", "url": "u"})", std::nullopt},
        {R"({"label": "A", "kind": "book"})", std::nullopt},
        {R"({"url": "u", "kind": "book"})", std::nullopt},
        {R"({"label": "A", "url": "u", "kind": null})", std::nullopt},
        {R"({"id": 7, "label": "A", "url": "u", "kind": "book"})", std::nullopt},
        {R"({"label": ["A"], "url": "u", "kind": "book"})", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        if (row.expected) {
            EXPECT_EQ(wire::decodeReply<AuthorLink>(row.reply), *row.expected);
        } else {
            EXPECT_TRUE(failsToDecode<AuthorLink>(row.reply));
        }
    }
}

TEST(AuthorLink, IdIsThePresentRemoteIdElseTheAddress) {
    const AuthorLink stored{"", "Site", "https://a.example", "website"};
    EXPECT_EQ(stored.id(), "");
    const AuthorLink first{std::nullopt, "One", "https://same.example", "website"};
    const AuthorLink second{std::nullopt, "Two", "https://same.example", "social"};
    EXPECT_EQ(first.id(), "https://same.example");
    EXPECT_EQ(first.id(), second.id());
}

TEST(AuthorLink, SymbolFollowsTheExactKind) {
    const std::pair<const char*, const char*> rows[] = {
        {"website", "globe"}, {"newsletter", "envelope"}, {"social", "person.2"}, {"book", "book"},
        {"other", "link"},    {"Website", "link"},        {"", "link"},           {" book", "link"},
    };
    for (const auto& [kind, symbol] : rows) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(AuthorLink({std::nullopt, "L", "u", kind}).systemImage(), symbol);
    }
}

TEST(AuthorLink, EncodesTheIdentifierOnlyWhenPresent) {
    EXPECT_EQ(json::encodeText(AuthorLink{std::nullopt, "L", "u", "book"}),
              R"({"kind":"book","label":"L","url":"u"})");
    const AuthorLink stored{"L9", "L", "u", "book"};
    EXPECT_EQ(json::encodeText(stored), R"({"id":"L9","kind":"book","label":"L","url":"u"})");
    EXPECT_EQ(json::decodeText<AuthorLink>(json::encodeText(stored)), stored);
}

TEST(AuthorLink, EqualityAndHashCoverEveryField) {
    const AuthorLink base{"L1", "Label", "https://a.example", "website"};
    records::expectEachFieldChangeBreaksEquality<AuthorLink>(
        base, {"remoteID", "label", "url", "kind"},
        {{"remoteID", [](AuthorLink& l) { l.remoteID.reset(); }},
         {"remoteID", [](AuthorLink& l) { l.remoteID = "L2"; }},
         {"label", [](AuthorLink& l) { l.label = "Other"; }},
         {"url", [](AuthorLink& l) { l.url = "https://b.example"; }},
         {"kind", [](AuthorLink& l) { l.kind = "book"; }}});
}

TEST(RecentActivity, DecodesFromTheWire) {
    const auto activity = wire::decodeReply<RecentActivity>(
        R"({"days": 30, "week_net_words": 1200, "monthNetWords": 4000, "active_days": 12,
            "series": [{"date": "2025-03-01", "value": 500}, {"date": "yesterday", "value": -20},
                       {"date": "2025-02-27", "value": 0}, {"date": "", "value": 1},
                       {"date": "x", "value": 2}, {"date": "y", "value": 3},
                       {"date": "z", "value": 4}]})");
    EXPECT_EQ(activity.days, 30);
    EXPECT_EQ(activity.weekNetWords, 1200);
    EXPECT_EQ(activity.monthNetWords, 4000);
    EXPECT_EQ(activity.activeDays, 12);
    ASSERT_EQ(activity.series.size(), 7u);
    EXPECT_EQ(activity.series[1], (RecentActivity::Day{"yesterday", -20}));

    const auto empty = wire::decodeReply<RecentActivity>(
        R"({"days": 7, "series": [], "week_net_words": 0, "month_net_words": 0,
            "active_days": 0})");
    EXPECT_TRUE(empty.series.empty());
}

TEST(RecentActivity, EveryKeyIsRequired) {
    const char* replies[] = {
        R"({"series": [], "week_net_words": 0, "month_net_words": 0, "active_days": 0})",
        R"({"days": 7, "week_net_words": 0, "month_net_words": 0, "active_days": 0})",
        R"({"days": 7, "series": [], "week_net_words": null, "month_net_words": 0,
            "active_days": 0})",
        R"({"days": 7, "series": [], "week_net_words": 0, "active_days": 0})",
        R"({"days": 7, "series": [], "week_net_words": 0, "month_net_words": 0})",
        R"({"days": 7, "series": [{"date": "d"}], "week_net_words": 0, "month_net_words": 0,
            "active_days": 0})",
        R"({"days": 7, "series": [{"value": 1}], "week_net_words": 0, "month_net_words": 0,
            "active_days": 0})",
        R"({"days": 7, "series": [{"date": 20250301, "value": 1}], "week_net_words": 0,
            "month_net_words": 0, "active_days": 0})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(failsToDecode<RecentActivity>(reply));
    }
}

TEST(RecentActivity, EqualityFollowsTheSeriesOrder) {
    const RecentActivity base{7, {{"a", 1}, {"b", 2}}, 3, 4, 2};
    records::expectEachFieldChangeBreaksEquality<RecentActivity>(
        base, {"days", "series", "weekNetWords", "monthNetWords", "activeDays"},
        {{"days", [](RecentActivity& r) { r.days = 8; }},
         {"series", [](RecentActivity& r) { std::swap(r.series[0], r.series[1]); }},
         {"series", [](RecentActivity& r) { r.series[0].value = -1; }},
         {"series", [](RecentActivity& r) { r.series.pop_back(); }},
         {"weekNetWords", [](RecentActivity& r) { r.weekNetWords = 0; }},
         {"monthNetWords", [](RecentActivity& r) { r.monthNetWords = 0; }},
         {"activeDays", [](RecentActivity& r) { r.activeDays = 0; }}});
}

}  // namespace
}  // namespace lexmoor
