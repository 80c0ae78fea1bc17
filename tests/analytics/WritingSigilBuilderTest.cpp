#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "analytics/WriterIdentityInputs.h"
#include "analytics/WritingSigil.h"
#include "analytics/WritingSigilBuilder.h"
#include "model/Date.h"

namespace lexmoor {
namespace {

WritingSigil sigilOf(const WriterIdentityInputs& inputs) {
    return WritingSigilBuilder::sigil(42, inputs, {}, "flame.fill");
}

TEST(WritingSigilBuilder, NewWriterHasAnEmptySigil) {
    for (const bool emptyHistograms : {true, false}) {
        SCOPED_TRACE(emptyHistograms);
        WriterIdentityInputs inputs;
        if (!emptyHistograms) {
            inputs.hourHistogram.assign(24, 0);
            inputs.weekdayHistogram.assign(7, 0);
        }
        const WritingSigil sigil = sigilOf(inputs);
        EXPECT_EQ(sigil.hourSpokes, std::vector<double>(24, 0.0));
        EXPECT_EQ(sigil.weekdayRings, std::vector<double>(7, 0.0));
        EXPECT_EQ(sigil.hourWords, std::vector<std::int64_t>(24, 0));
        EXPECT_EQ(sigil.weekdayWords, std::vector<std::int64_t>(7, 0));
        EXPECT_EQ(sigil.coreFraction, 0.0);
        EXPECT_EQ(sigil.hue, 0.375);
        EXPECT_EQ(sigil.peakHour(), std::nullopt);
        EXPECT_EQ(sigil.peakWeekday(), std::nullopt);
        EXPECT_EQ(sigil.seed, 42u);
        EXPECT_EQ(sigil.titleSymbol, "flame.fill");
    }
}

TEST(WritingSigilBuilder, SpokesAreSharesOfThePeak) {
    WriterIdentityInputs inputs;
    inputs.hourHistogram.assign(24, 0);
    inputs.hourHistogram[3] = 2;
    inputs.hourHistogram[5] = 1;
    inputs.hourHistogram[6] = -7;
    inputs.weekdayHistogram = {0, 1, 0, 0, 0, 0, 1};
    const WritingSigil sigil = sigilOf(inputs);
    EXPECT_EQ(sigil.hourSpokes[3], 1.0);
    EXPECT_EQ(sigil.hourSpokes[5], 0.5);
    EXPECT_EQ(sigil.hourSpokes[6], 0.0);
    EXPECT_EQ(sigil.weekdayRings, (std::vector<double>{0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sigil.hue, 3.0 / 24.0);
    EXPECT_EQ(sigil.peakHour(), 3);
    EXPECT_EQ(sigil.peakWeekday(), 1);  // ties go to the earlier index
}

TEST(WritingSigilBuilder, CoreGrowsWithLifetimeWords) {
    struct Case {
        std::int64_t words;
        double core;
    };
    const Case cases[] = {
        {0, 0.0},
        {99, 1.0 / 3.0},
        {999'999, 1.0},
        {5'000'000, 1.0},
        {-500, 0.0},
        {std::numeric_limits<std::int64_t>::max(), 1.0},
        {std::numeric_limits<std::int64_t>::min(), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        WriterIdentityInputs inputs;
        inputs.allTimeWords = c.words;
        const WritingSigil sigil = sigilOf(inputs);
        EXPECT_EQ(sigil.coreFraction, c.core);
        EXPECT_EQ(sigil.allTimeWords, c.words);
    }
}

TEST(WritingSigilBuilder, ListsAreCutOrPaddedToTheirCounts) {
    WriterIdentityInputs inputs;
    for (std::int64_t i = 0; i < 30; ++i) {
        inputs.hourHistogram.push_back(i == 27 ? 1000 : i + 1);
    }
    inputs.weekdayHistogram = {5, 10};
    const WritingSigil sigil = sigilOf(inputs);
    ASSERT_EQ(sigil.hourWords.size(), 24u);
    ASSERT_EQ(sigil.hourSpokes.size(), 24u);
    EXPECT_EQ(sigil.hourWords[23], 24);
    // The peak counts the whole list, so the kept spokes are shares of 1000.
    EXPECT_EQ(sigil.hourSpokes[23], 24.0 / 1000.0);
    // The hue follows the peak-hour rule over the whole list.
    EXPECT_EQ(sigil.hue, 27.0 / 24.0);
    EXPECT_EQ(sigil.weekdayWords, (std::vector<std::int64_t>{5, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sigil.weekdayRings, (std::vector<double>{0.5, 1, 0, 0, 0, 0, 0}));

    EXPECT_EQ(WritingSigilBuilder::padded(std::vector<std::int64_t>{1, 2, 3}, 2),
              (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(WritingSigilBuilder::normalized(std::vector<std::int64_t>{4, 12, -1}, 8, 4),
              (std::vector<double>{0.5, 1, 0, 0}));
    // A peak of 0 reads every share as 0 rather than NaN.
    EXPECT_EQ(WritingSigilBuilder::normalized(std::vector<std::int64_t>{0, 3}, 0, 2),
              (std::vector<double>{0, 1}));
}

TEST(WritingSigilBuilder, BeadsAreKeptAsGiven) {
    const std::vector<WritingSigil::Bead> beads{{.date = Date(86'400), .words = -20},
                                                {.date = Date(172'800), .words = 0},
                                                {.date = Date(259'200), .words = 300}};
    const WritingSigil sigil = WritingSigilBuilder::sigil(7, WriterIdentityInputs{}, beads, "x");
    EXPECT_EQ(sigil.recentDays, beads);
    EXPECT_TRUE(beads[0].written());
    EXPECT_FALSE(beads[1].written());
    EXPECT_TRUE(beads[2].written());
    EXPECT_EQ(sigil, WritingSigilBuilder::sigil(7, WriterIdentityInputs{}, beads, "x"));
}

}  // namespace
}  // namespace lexmoor
