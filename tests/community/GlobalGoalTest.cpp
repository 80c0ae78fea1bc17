#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "WireTestSupport.h"
#include "community/GlobalGoal.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(GlobalGoal, RepliesDecodeStraightIntoTheRecord) {
    struct Row {
        const char* reply;
        std::optional<GlobalGoal> expected;
    };
    const Row rows[] = {
        {R"({"total_words": 900, "current_milestone": 1000, "previous_milestone": 500,
             "user_words": 30, "user_share_percent": 3.3, "progress": 0.8, "extra": [1]})",
         GlobalGoal{900, 1000, 500, 30, 3.3, 0.8}},
        {R"({"total_words": 900, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0, "progress": 1})",
         GlobalGoal{900, 1000, std::nullopt, 0, 0.0, 1.0}},
        {R"({"total_words": 900, "current_milestone": 1000, "previous_milestone": null,
             "user_words": 0, "user_share_percent": 0, "progress": 0})",
         GlobalGoal{900, 1000, std::nullopt, 0, 0.0, 0.0}},
        {R"({"total_words": 900, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0})",
         std::nullopt},
        {R"({"total_words": 900, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0, "progress": null})",
         std::nullopt},
        {R"({"total_words": 900, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0, "progress": 1e400})",
         std::nullopt},
        {R"({"total_words": 1.5, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0, "progress": 0})",
         std::nullopt},
        {R"({"total_words": "900", "current_milestone": 1000, "user_words": 0,
             "user_share_percent": 0, "progress": 0})",
         std::nullopt},
        {R"({"total_words": 900, "current_milestone": 1000, "user_words": 0,
             "user_share_percent": "0", "progress": 0})",
         std::nullopt},
        {R"({"total_words": 900, "current_milestone": 1000, "previous_milestone": 0.5,
             "user_words": 0, "user_share_percent": 0, "progress": 0})",
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        if (row.expected) {
            EXPECT_EQ(wire::decodeReply<GlobalGoal>(row.reply), *row.expected);
        } else {
            EXPECT_TRUE(wiretest::failsToDecode<GlobalGoal>(row.reply));
        }
    }
}

TEST(GlobalGoal, WordsStillNeededNeverOverflowOrGoNegative) {
    struct Row {
        std::int64_t total;
        std::int64_t milestone;
        std::int64_t needed;
    };
    const Row rows[] = {
        {900, 1000, 100},   {1000, 1000, 0},  {1200, 1000, 0},
        {kMin, kMax, kMax}, {-1, kMax, kMax}, {kMax, kMin, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.total);
        EXPECT_EQ((GlobalGoal{row.total, row.milestone, std::nullopt, 0, 0, 0}).wordsStillNeeded(),
                  row.needed);
    }
}

TEST(GlobalGoal, EqualityAndHashCoverEveryField) {
    const GlobalGoal base{900, 1000, 500, 30, 3.3, 0.8};
    records::expectEachFieldChangeBreaksEquality<GlobalGoal>(
        base,
        {"totalWords", "currentMilestone", "previousMilestone", "userWords", "userSharePercent",
         "progress"},
        {{"totalWords", [](GlobalGoal& g) { g.totalWords = 901; }},
         {"currentMilestone", [](GlobalGoal& g) { g.currentMilestone = 2000; }},
         {"previousMilestone", [](GlobalGoal& g) { g.previousMilestone.reset(); }},
         {"previousMilestone", [](GlobalGoal& g) { g.previousMilestone = 0; }},
         {"userWords", [](GlobalGoal& g) { g.userWords = 0; }},
         {"userSharePercent", [](GlobalGoal& g) { g.userSharePercent = 3.4; }},
         {"progress", [](GlobalGoal& g) { g.progress = 0.9; }}});
    GlobalGoal zero = base;
    zero.progress = 0.0;
    GlobalGoal negativeZero = base;
    negativeZero.progress = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<GlobalGoal>{}(zero), std::hash<GlobalGoal>{}(negativeZero));
}

}  // namespace
}  // namespace lexmoor
