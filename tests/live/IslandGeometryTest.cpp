#include "live/IslandGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lexmoor {
namespace {

TEST(IslandGeometry, SideWidthIsTheWiderTextPlusPaddingWithinItsBounds) {
    struct Case {
        double timer, word, expected;
    };
    for (const Case& c : {Case{40, 60, 78}, Case{60, 40, 78}, Case{5, 8, 30}, Case{150, 10, 96},
                          Case{12, 12, 30}, Case{78, 0, 96}, Case{77.5, 0, 95.5}}) {
        SCOPED_TRACE(std::to_string(c.timer) + " / " + std::to_string(c.word));
        EXPECT_DOUBLE_EQ(IslandGeometry::sideWidth(c.timer, c.word, 18, 30, 96), c.expected);
    }
}

TEST(IslandGeometry, WidthAndFrameCentreTheIslandWithItsTopOnTheScreensTop) {
    EXPECT_DOUBLE_EQ(IslandGeometry::islandWidth(200, 78), 356);
    EXPECT_DOUBLE_EQ(IslandGeometry::islandWidth(190, 30), 250);
    EXPECT_EQ(IslandGeometry::panelFrame(200, 78, 41, 756, 982),
              (IslandGeometry::Frame{578, 941, 356, 41}));
    // A fractional middle stays fractional: the caller decides how to round.
    EXPECT_EQ(IslandGeometry::panelFrame(190, 52, 32, 800.5, 0),
              (IslandGeometry::Frame{653.5, -32, 294, 32}));
}

TEST(IslandGeometry, PanelHeightAddsTheBarAndOnlyPositiveExpandedDetails) {
    struct Case {
        double notch, details;
        bool expanded;
        double bar, expected;
    };
    for (const Case& c :
         {Case{38, 20, false, 3, 41}, Case{38, 20, true, 3, 61}, Case{38, -5, true, 0, 38},
          Case{32, 0, false, 0, 32}, Case{32, 10, false, -3, 32}}) {
        SCOPED_TRACE(std::to_string(c.notch) + " " + std::to_string(c.details) + " " +
                     std::to_string(c.expanded) + " " + std::to_string(c.bar));
        EXPECT_DOUBLE_EQ(IslandGeometry::panelHeight(c.notch, c.details, c.expanded, c.bar),
                         c.expected);
    }
}

TEST(IslandGeometry, NotchWidthIsTheGapBetweenTheAreasWithinBoundsElseTheFallback) {
    struct Case {
        std::optional<double> left, right;
        double screen, expected;
    };
    for (const Case& c :
         {Case{656, 656, 1512, 200}, Case{700, 700, 1512, 120}, Case{656, std::nullopt, 1512, 190},
          Case{std::nullopt, 656, 1512, 190}, Case{100, 100, 1512, 320}, Case{0, 0, 250, 250}}) {
        SCOPED_TRACE(std::to_string(c.left.value_or(-1)) + " " +
                     std::to_string(c.right.value_or(-1)) + " " + std::to_string(c.screen));
        EXPECT_DOUBLE_EQ(IslandGeometry::notchWidth(c.left, c.right, c.screen, 190), c.expected);
    }
}

TEST(IslandGeometry, NotchHeightPrefersTheMenuBarThenTheAreaThenTheFallback) {
    struct Case {
        double menuBar;
        std::optional<double> area;
        double expected;
    };
    for (const Case& c : {Case{37, 44, 37}, Case{0, 44, 44}, Case{0, std::nullopt, 32},
                          Case{-4, std::nullopt, 32}, Case{80, std::nullopt, 60},
                          Case{10, std::nullopt, 24}, Case{0, 5, 24}, Case{0, 90, 60}}) {
        SCOPED_TRACE(std::to_string(c.menuBar) + " " + std::to_string(c.area.value_or(-1)));
        EXPECT_DOUBLE_EQ(IslandGeometry::notchHeight(c.menuBar, c.area, 32), c.expected);
    }
}

}  // namespace
}  // namespace lexmoor
