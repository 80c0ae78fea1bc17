#include "tracking/WordCountSemantics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lexmoor {
namespace {

using Counts = std::vector<std::int64_t>;
using Gross = WordCountSemantics::GrossChange;
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(WordCountSemantics, NetChangeOfTwoCounts) {
    EXPECT_EQ(WordCountSemantics::netChange(10, 4), -6);
    EXPECT_EQ(WordCountSemantics::netChange(std::nullopt, 4), std::nullopt);
    EXPECT_EQ(WordCountSemantics::netChange(10, std::nullopt), std::nullopt);
    EXPECT_EQ(WordCountSemantics::netChange(-1, kMax), std::nullopt);
    EXPECT_EQ(WordCountSemantics::netChange(0, kMin), kMin);
}

TEST(WordCountSemantics, ChangesAcrossSamples) {
    struct Case {
        const char* name;
        Counts counts;
        std::optional<std::int64_t> net;
        std::optional<Gross> gross;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt, std::nullopt},
        {"one", {7}, 0, std::nullopt},
        {"rises, falls and a flat step", {100, 120, 90, 90, 95}, -5, Gross{25, 30}},
        {"steps beyond the range saturate", {kMin, kMax, kMin}, 0, Gross{kMax, kMax}},
        {"net beyond the range", {-1, kMax}, std::nullopt, Gross{kMax, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordCountSemantics::netChange(c.counts), c.net);
        EXPECT_EQ(WordCountSemantics::estimatedGrossChange(c.counts), c.gross);
    }
}

TEST(WordCountSemantics, ChangeFromSamples) {
    const auto empty = WordCountSemantics::change(Counts{});
    EXPECT_EQ(empty, WordCountSemantics::Change{});
    EXPECT_EQ(empty.changeLabel(), "Unavailable");

    const auto one = WordCountSemantics::change(Counts{7});
    EXPECT_EQ(one, (WordCountSemantics::Change{7, 7, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(one.changeLabel(), "Net manuscript change");
    EXPECT_FALSE(one.hasEditLevelDetail());

    EXPECT_EQ(WordCountSemantics::change(Counts{100, 120, 90}).netChange, -10);
    EXPECT_TRUE((WordCountSemantics::Change{.wordsRemoved = 0}).hasEditLevelDetail());
    EXPECT_NE((WordCountSemantics::Change{.netChange = 0}), WordCountSemantics::Change{});
}

}  // namespace
}  // namespace lexmoor
