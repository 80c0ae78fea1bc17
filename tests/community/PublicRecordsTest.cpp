#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "community/PublicIdentity.h"
#include "community/PublicStats.h"
#include "model/LexmoorError.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using records::RecordJson;

constexpr std::uint64_t kLargestSeed = std::numeric_limits<std::uint64_t>::max();

PublicIdentity fullIdentity() {
    return PublicIdentity{
        .title = "The Midnight Marathoner",
        .archetype = "marathoner",
        .timeOfDay = "night",
        .symbol = "moon.stars.fill",
        .dnaName = "Quiet Tide",
        .seed = 0x9E3779B97F4A7C15ULL,  // above 2^53: needs every digit
    };
}

records::JsonShape<PublicIdentity> identityShape() {
    return {
        .full = fullIdentity(),
        .minimal = PublicIdentity{},
        .optional = {"title", "archetype", "time_of_day", "symbol", "dna_name", "seed"},
        .rejected = {{"seed", -1}, {"seed", 1.5}, {"seed", true}, {"title", json::Value::array()}},
        .edits =
            {
                {"largestSeed",
                 [](json::Value& o) { o["seed"] = json::parse("18446744073709551615"); },
                 [](PublicIdentity& i) { i.seed = kLargestSeed; }},
                {"seedAboveRange",
                 [](json::Value& o) { o["seed"] = json::parse("18446744073709551616"); }},
                // The keys are matched as written: the camel-case spellings are unknown keys.
                {"camelCaseKeysMatchNothing",
                 [](json::Value& o) {
                     o["timeOfDay"] = o["time_of_day"];
                     o["dnaName"] = o["dna_name"];
                     o.erase("time_of_day");
                     o.erase("dna_name");
                 },
                 [](PublicIdentity& i) {
                     i.timeOfDay.reset();
                     i.dnaName.reset();
                 }},
            },
    };
}

INSTANTIATE_TEST_SUITE_P(PublicIdentity, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(identityShape())),
                         records::jsonCaseName);

PublicStats fullStats() {
    return PublicStats{
        .allTimeWords = 412300,
        .wordsThisWeek = -120,
        .wordsThisMonth = 24900,
        .activeSeconds = 5400.5,
        .sessions = 730,
        .writingDays = 402,
        .currentStreak = 12,
        .longestStreak = 63,
        .updatedAt = Date(1709942400),  // 2024-03-09T00:00:00Z
    };
}

records::JsonShape<PublicStats> statsShape() {
    return {
        .full = fullStats(),
        .minimal = fullStats(),
        .required = {"allTimeWords", "wordsThisWeek", "wordsThisMonth", "activeSeconds", "sessions",
                     "writingDays", "currentStreak", "longestStreak", "updatedAt"},
        .int64s = {"allTimeWords", "wordsThisWeek", "wordsThisMonth", "sessions", "writingDays",
                   "currentStreak", "longestStreak"},
        .rejected = {{"activeSeconds", true}},
    };
}

INSTANTIATE_TEST_SUITE_P(PublicStats, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(statsShape())),
                         records::jsonCaseName);

TEST(PublicStats, FileDatesAreUtcWholeSeconds) {
    struct Case {
        const char* text;
        bool reads;
    };
    const Case cases[] = {
        {"2024-03-09T00:00:00Z", true},      {"2024-03-09T00:00:00.5Z", false},
        {"2024-03-09T00:00:00.000Z", false}, {"2024-03-09T01:00:00+01:00", false},
        {"2024-03-09T00:00:00", false},      {"2024-03-09", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        json::Value object = json::encode(fullStats(), json::kFileOptions);
        object["updatedAt"] = c.text;
        if (c.reads) {
            EXPECT_EQ(json::decode<PublicStats>(object, json::kFileOptions), fullStats());
        } else {
            EXPECT_THROW(json::decode<PublicStats>(object, json::kFileOptions), LexmoorError);
        }
    }
}

TEST(PublicStats, WritingCutsTheDateToTheSecond) {
    PublicStats stats = fullStats();
    stats.updatedAt = Date(1709942400.75);
    const json::Value object = json::encode(stats, json::kFileOptions);
    EXPECT_EQ(object["updatedAt"], "2024-03-09T00:00:00Z");
    EXPECT_EQ(json::decode<PublicStats>(object, json::kFileOptions).updatedAt, Date(1709942400));
}

TEST(PublicStats, NonFiniteActiveSecondsCannotBeWritten) {
    PublicStats stats = fullStats();
    stats.activeSeconds = std::numeric_limits<double>::infinity();
    EXPECT_THROW(json::encodeText(stats, json::kFileOptions), LexmoorError);
}

TEST(PublicStats, EqualityAndHashCoverEveryField) {
    records::expectEachFieldChangeBreaksEquality<PublicStats>(
        fullStats(), records::fieldNames(statsShape()),
        {
            {"allTimeWords", [](auto& s) { s.allTimeWords += 1; }},
            {"wordsThisWeek", [](auto& s) { s.wordsThisWeek += 1; }},
            {"wordsThisMonth", [](auto& s) { s.wordsThisMonth += 1; }},
            {"activeSeconds", [](auto& s) { s.activeSeconds = 5400.25; }},
            {"sessions", [](auto& s) { s.sessions += 1; }},
            {"writingDays", [](auto& s) { s.writingDays += 1; }},
            {"currentStreak", [](auto& s) { s.currentStreak += 1; }},
            {"longestStreak", [](auto& s) { s.longestStreak += 1; }},
            {"updatedAt", [](auto& s) { s.updatedAt = s.updatedAt + 1; }},
        });
}

TEST(PublicIdentity, EqualityAndHashCoverEveryField) {
    records::expectEachFieldChangeBreaksEquality<PublicIdentity>(
        fullIdentity(), records::fieldNames(identityShape()),
        {
            {"title", [](auto& i) { i.title.reset(); }},
            {"archetype", [](auto& i) { i.archetype = "sprinter"; }},
            {"time_of_day", [](auto& i) { i.timeOfDay = "dawn"; }},
            {"symbol", [](auto& i) { i.symbol.reset(); }},
            {"dna_name", [](auto& i) { i.dnaName = "Loud Tide"; }},
            {"seed", [](auto& i) { i.seed = 0; }},
            {"seed", [](auto& i) { i.seed.reset(); }},
        });
}

TEST(PublicIdentity, EmptyIdentityIsAnEmptyObject) {
    EXPECT_EQ(json::encodeText(PublicIdentity{}, json::kFileOptions), "{}");
    EXPECT_EQ(PublicIdentity{}.serverPayload(), json::Value::object());
    EXPECT_EQ(json::decodeText<PublicIdentity>("{}", json::kFileOptions), PublicIdentity{});
}

TEST(PublicIdentity, ServerPayloadHoldsOnlyPresentFields) {
    const PublicIdentity onlySeed{.seed = kLargestSeed};
    const json::Value seedPayload = onlySeed.serverPayload();
    ASSERT_EQ(seedPayload.size(), 1u);
    ASSERT_TRUE(seedPayload["seed"].is_number_unsigned());
    EXPECT_EQ(seedPayload["seed"].get<std::uint64_t>(), kLargestSeed);

    const json::Value full = fullIdentity().serverPayload();
    EXPECT_EQ(records::keysOf(full), (std::set<std::string>{"title", "archetype", "time_of_day",
                                                            "symbol", "dna_name", "seed"}));
    EXPECT_EQ(full["time_of_day"], "night");
    EXPECT_EQ(full["dna_name"], "Quiet Tide");
    // The payload is the object the file holds, so the service reads back the same identity.
    EXPECT_EQ(json::decode<PublicIdentity>(full, json::kFileOptions), fullIdentity());
}

TEST(PublicIdentity, LargestSeedSurvivesText) {
    const PublicIdentity identity{.seed = kLargestSeed};
    const std::string text = json::encodeText(identity, json::kFileOptions);
    EXPECT_EQ(text, R"({"seed":18446744073709551615})");
    EXPECT_EQ(json::decodeText<PublicIdentity>(text, json::kFileOptions), identity);
}

}  // namespace
}  // namespace lexmoor
