#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/design/DesignTestSupport.h"
#include "design/Theme.h"

namespace lexmoor::app::design {
namespace {

using testing::colourNear;

TEST(HeatmapColor, RunsFromEmberToGoldAndLeavesEmptyCellsFaint) {
    QPalette palette = lightPalette();
    const QColor text = palette.color(QPalette::WindowText);
    struct Case {
        const char* name;
        double intensity;
        std::optional<std::array<double, 3>> colour;  // none: the faint cell
    };
    const Case cases[] = {
        {"zero", 0, std::nullopt},
        {"negative", -2, std::nullopt},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {"half", 0.5, std::array{0.955, 0.515, 0.20}},
        {"one is gold", 1, std::array{0.98, 0.70, 0.25}},
        {"above one counts as one", 3, std::array{0.98, 0.70, 0.25}},
        {"infinity counts as one", std::numeric_limits<double>::infinity(),
         std::array{0.98, 0.70, 0.25}},
        {"just above zero is ember", 1e-12, std::array{0.93, 0.33, 0.15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor colour = Theme::heatmapColor(c.intensity, palette);
        if (c.colour) {
            EXPECT_TRUE(colourNear(colour, (*c.colour)[0], (*c.colour)[1], (*c.colour)[2]));
        } else {
            EXPECT_TRUE(colourNear(colour, text.redF(), text.greenF(), text.blueF(), 0.06));
        }
    }
}

TEST(HeatmapColor, TheFaintCellFollowsThePalette) {
    const QColor dark = Theme::heatmapColor(0, darkPalette());
    const QColor light = Theme::heatmapColor(0, lightPalette());
    EXPECT_GT(luminance(dark), 0.5) << "light text on the dark scheme";
    EXPECT_LT(luminance(light), 0.5);
}

TEST(SigilColors, TheEmberPaletteGivesBaseLightDeepAndWarm) {
    const auto colours = sigilColors(CardPalette::ember);
    const double expected[4][3] = {{0.93, 0.33, 0.15},
                                   {0.9615, 0.6315, 0.5325},
                                   {0.495, 0.19, 0.11},
                                   {0.9575, 0.6215, 0.4085}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colourNear(colours[static_cast<std::size_t>(i)], expected[i][0], expected[i][1],
                               expected[i][2]));
    }
}

TEST(UnlockedPalette, MatchesTheAchievementExactly) {
    const std::pair<const char*, std::optional<CardPalette>> cases[] = {
        {"1m", CardPalette::gold},
        {"first1k", CardPalette::rose},
        {"sessions100", CardPalette::ruby},
        {"10k", CardPalette::forest},
        {"100k", CardPalette::ocean},
        {"streak30", CardPalette::violet},
        {"", std::nullopt},
        {"1M", std::nullopt},
        {"days100", std::nullopt},
        {"1m ", std::nullopt},
    };
    for (const auto& [identifier, palette] : cases) {
        SCOPED_TRACE(std::string("\"") + identifier + "\"");
        EXPECT_EQ(unlockedPalette(identifier), palette);
    }
}

TEST(ThemeGradients, FillWhateverTheyArePaintedInto) {
    testing::qtTestApplication();
    // One gradient object for every size: the corners of a small and a large fill agree.
    for (const int side : {20, 300}) {
        SCOPED_TRACE(side);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Theme::brandGradient());
        painter.end();
        EXPECT_TRUE(colourNear(testing::pixelAt(image, 0, 0), 0.93, 0.33, 0.15, 1, 0.03));
        EXPECT_TRUE(
            colourNear(testing::pixelAt(image, side - 1, side - 1), 0.98, 0.70, 0.25, 1, 0.03));
    }
}

}  // namespace
}  // namespace lexmoor::app::design
