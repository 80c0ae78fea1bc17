#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/community/RemoteImagesSupport.h"
#include "app/support/Grab.h"
#include "community/RecentActivityBars.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::community::RecentActivityBars;

std::vector<RecentActivity::Day> days(std::vector<std::int64_t> values) {
    std::vector<RecentActivity::Day> series;
    for (const std::int64_t value : values) {
        series.push_back({"2025-03-01", value});
    }
    return series;
}

TEST(RecentActivityBarsLayout, HeightsFollowThePeakWithAStubForTheRest) {
    struct Bar {
        double height;
        bool negative;
    };
    struct Case {
        const char* name;
        std::vector<std::int64_t> values;
        std::vector<Bar> bars;
    };
    const Case cases[] = {
        {"half the peak", {10, 5}, {{40, false}, {20, false}}},
        {"a tiny share is a stub", {1, 100}, {{3, false}, {40, false}}},
        {"a negative day is an orange stub", {-4}, {{3, true}}},
        {"the peak ignores negative days", {-4, 2}, {{3, true}, {40, false}}},
        {"all zeros are stubs", {0, 0, 0}, {{3, false}, {3, false}, {3, false}}},
        {"a single 1 fills the height", {1}, {{40, false}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = RecentActivityBars::layout(days(c.values));
        ASSERT_EQ(bars.size(), c.bars.size());
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_DOUBLE_EQ(bars[i].rect.height(), c.bars[i].height) << i;
            EXPECT_DOUBLE_EQ(bars[i].rect.bottom(), 40) << i;
            EXPECT_DOUBLE_EQ(bars[i].rect.left(), 8.0 * static_cast<double>(i)) << i;
            EXPECT_DOUBLE_EQ(bars[i].rect.width(), 6) << i;
            EXPECT_EQ(bars[i].negative, c.bars[i].negative) << i;
        }
    }
}

TEST(RecentActivityBarsPicture, AccentAndOrangeOnACommonBaseline) {
    qtTestApplication();
    RecentActivityBars bars(days({10, 5, -4, 0}));
    EXPECT_EQ(bars.size(), QSize(6 * 4 + 2 * 3, 40));
    const QImage picture = renderTransparent(bars).convertToFormat(QImage::Format_ARGB32);
    saveArtifact(picture.scaled(picture.size() * 6), "community-recent-activity-bars");
    QColor accent = app::design::Theme::accent();
    accent.setAlphaF(0.7f);
    const QColor orange(0xFF, 0x95, 0x00, 178);
    EXPECT_TRUE(near(picture.pixelColor(3, 2), accent, 4));    // the full bar's top
    EXPECT_EQ(picture.pixelColor(11, 18).alpha(), 0);          // above the half bar
    EXPECT_TRUE(near(picture.pixelColor(11, 22), accent, 4));  // within it
    EXPECT_TRUE(near(picture.pixelColor(19, 38), orange, 4));  // the negative stub
    EXPECT_EQ(picture.pixelColor(19, 35).alpha(), 0);
    EXPECT_TRUE(near(picture.pixelColor(27, 38), accent, 4));  // the zero stub
    EXPECT_EQ(picture.pixelColor(7, 30).alpha(), 0);           // the gap
}

TEST(RecentActivityBarsPicture, AnEmptySeriesDrawsNothingInA40PxFrame) {
    qtTestApplication();
    QWidget frame;
    auto* layout = new QHBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bars = new RecentActivityBars(days({}));
    layout->addWidget(bars);
    EXPECT_EQ(bars->height(), 40);
    const QImage picture =
        renderTransparent(frame, QSize(24, 40)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(picture.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
