#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/CardPalette.h"

namespace lexmoor {
namespace {

using ::testing::ElementsAre;

TEST(CardPalette, ComponentsAndUnlockAchievements) {
    using enum CardPalette;
    struct Case {
        CardPalette palette;
        ColorComponents components;
        std::optional<std::string_view> achievement;
    };
    const Case cases[] = {
        {ember, {0.93, 0.33, 0.15}, std::nullopt}, {gold, {0.98, 0.70, 0.25}, "1m"},
        {rose, {0.85, 0.45, 0.60}, "first1k"},     {ruby, {0.72, 0.12, 0.25}, "sessions100"},
        {forest, {0.28, 0.62, 0.40}, "10k"},       {ocean, {0.20, 0.60, 0.72}, "100k"},
        {violet, {0.55, 0.40, 0.78}, "streak30"},  {slate, {0.45, 0.48, 0.55}, std::nullopt},
    };
    ASSERT_EQ(std::size(cases), allCases<CardPalette>().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.palette)));
        EXPECT_EQ(components(c.palette), c.components);
        EXPECT_EQ(unlockAchievementID(c.palette), c.achievement);
        EXPECT_EQ(isStarter(c.palette), c.palette == ember || c.palette == slate);
    }
    EXPECT_THAT(kDefaultUnlockedCardPalettes, ElementsAre(ember, slate));
}

TEST(CardPalette, UnlockedFollowsDeclarationOrder) {
    using enum CardPalette;
    EXPECT_THAT(unlockedCardPalettes({}), ElementsAre(ember, slate));
    // Set order ("10k" before "first1k") does not decide the result's order.
    EXPECT_THAT(unlockedCardPalettes({"first1k", "10k"}), ElementsAre(ember, rose, forest, slate));
    // Achievements that unlock no palette, and near misses of real ones, change nothing.
    EXPECT_THAT(unlockedCardPalettes({"days100", "1M", "streak3"}), ElementsAre(ember, slate));
    EXPECT_THAT(unlockedCardPalettes({"1m", "first1k", "sessions100", "10k", "100k", "streak30"}),
                ElementsAre(ember, gold, rose, ruby, forest, ocean, violet, slate));
}

}  // namespace
}  // namespace lexmoor
