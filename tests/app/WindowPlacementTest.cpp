// A window's frame held inside the screen's free area, on the first start and for a frame kept
// from another screen.

#include <gtest/gtest.h>

#include "shell/WindowPlacement.h"

namespace lexmoor::app {
namespace {

// A 1366 × 768 screen with a 24-px panel along its bottom edge.
constexpr QRect kLaptop{0, 0, 1366, 744};
// Openbox's title bar and one-pixel borders.
constexpr QMargins kOpenbox{1, 20, 1, 1};
constexpr QSize kMinimum{960, 661};

struct Case {
    const char* name;
    QRect geometry;
    QMargins decorations;
    QSize minimum;
    QRect available;
    QRect expected;
};

TEST(WindowPlacement, TheFrameEndsInsideTheFreeAreaNeverBelowTheMinimum) {
    const Case cases[] = {
        {"the first start's size on a laptop is shortened",
         {1, 20, 1160, 781},
         kOpenbox,
         kMinimum,
         kLaptop,
         {1, 20, 1160, 723}},
        {"a frame kept at 1920 × 1200 is shrunk to the laptop, then moved in",
         {200, 150, 1700, 1000},
         kOpenbox,
         kMinimum,
         kLaptop,
         {1, 20, 1364, 723}},
        {"a frame past the right and bottom edges moves in without shrinking",
         {500, 300, 1000, 700},
         kOpenbox,
         kMinimum,
         kLaptop,
         {365, 43, 1000, 700}},
        {"a frame above and left of the area moves in",
         {-50, -10, 1000, 700},
         kOpenbox,
         kMinimum,
         kLaptop,
         {1, 20, 1000, 700}},
        {"a frame that fits stays where it is",
         {100, 60, 1000, 680},
         kOpenbox,
         kMinimum,
         kLaptop,
         {100, 60, 1000, 680}},
        {"a top panel pushes the title bar below it",
         {300, 0, 1000, 680},
         kOpenbox,
         kMinimum,
         QRect(0, 32, 1366, 736),
         {300, 52, 1000, 680}},
        {"on a screen right of another, the area's own origin counts",
         {1900, 50, 1200, 900},
         kOpenbox,
         kMinimum,
         QRect(1920, 0, 1366, 744),
         {1921, 20, 1200, 723}},
        {"too small even for the minimum: the minimum, its title bar in view",
         {0, 0, 1160, 781},
         kOpenbox,
         kMinimum,
         QRect(0, 0, 800, 600),
         {1, 20, 960, 661}},
        {"no decorations: the window itself fills the area",
         {10, 10, 1600, 900},
         QMargins(),
         kMinimum,
         kLaptop,
         {0, 0, 1366, 744}},
        {"no screen known: unchanged",
         {10, 10, 1600, 900},
         kOpenbox,
         kMinimum,
         QRect(),
         {10, 10, 1600, 900}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const QRect fitted =
            fittedWindowGeometry(one.geometry, one.decorations, one.minimum, one.available);
        EXPECT_EQ(fitted, one.expected);
        // Wherever the smallest frame fits, the whole frame is inside the area.
        const QSize smallestFrame = one.minimum.grownBy(one.decorations);
        if (one.available.isValid() && smallestFrame.width() <= one.available.width() &&
            smallestFrame.height() <= one.available.height()) {
            EXPECT_TRUE(one.available.contains(fitted.marginsAdded(one.decorations)));
        }
    }
}

}  // namespace
}  // namespace lexmoor::app
