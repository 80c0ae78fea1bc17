// The writing island's drawing: its clock and word texts, the sprint bar's reach, where the
// texts stand beside the gap, and pictures of it idle, in a session and in a sprint.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/design/DesignTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/ColorScheme.h"
#include "design/Format.h"
#include "live/IslandGeometry.h"
#include "live/WritingIslandModel.h"
#include "live/WritingIslandView.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::WritingIslandView;

TEST(IslandView, ClockCountsMinutesThenHoursAndReadsZeroForWhatIsNoTime) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0:00"}, Case{7, "0:07"}, Case{59.4, "0:59"}, Case{59.5, "1:00"},
          Case{725, "12:05"}, Case{3599, "59:59"}, Case{3599.5, "1:00:00"}, Case{3600, "1:00:00"},
          Case{3725, "1:02:05"}, Case{7384, "2:03:04"}, Case{36000, "10:00:00"}, Case{-5, "0:00"},
          Case{-0.4, "0:00"}, Case{std::nan(""), "0:00"},
          Case{std::numeric_limits<double>::infinity(), "0:00"}, Case{1e19, "0:00"},
          Case{-1e19, "0:00"}}) {
        SCOPED_TRACE(std::to_string(c.seconds));
        EXPECT_EQ(WritingIslandView::clock(c.seconds).toStdString(), c.text);
    }
}

TEST(IslandView, WordsCarryTheirSignInShortFormAndFallBackToToday) {
    struct Case {
        std::optional<std::int64_t> session;
        std::int64_t today;
        QString text;
    };
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (const Case& c :
         {Case{std::nullopt, 1'500, "1.5k"}, Case{std::nullopt, 0, "0"}, Case{250, 9, "+250"},
          Case{0, 9, "0"}, Case{-1'200, 9, "-1.2k"}, Case{2'500'000, 0, "+2.50M"},
          Case{-15, 0, "-15"},
          // No positive twin: it saturates rather than overflow.
          Case{lowest, 0,
               "-" + app::design::Format::compact(std::numeric_limits<std::int64_t>::max())}}) {
        SCOPED_TRACE(c.text.toStdString());
        TrackingSnapshot snapshot;
        snapshot.currentSessionNetWords = c.session;
        snapshot.todayNetWords = c.today;
        EXPECT_EQ(WritingIslandView::wordText(snapshot), c.text);
    }
}

// A running sprint and a session over the screen ground; the view at a known geometry.
struct ViewRig {
    ViewRig() {
        ground.settle();
        model.setSideWidth(60);
        model.setNotchWidth(190);
        model.setNotchHeight(32);
        view = std::make_unique<WritingIslandView>(
            ground.state(), model, [] {}, [this](app::IslandMetrics m) { reported = m; });
        view->resize(2 * 60 + 190, 32);
    }
    void sprint(double progress, std::optional<double> target) {
        SprintSnapshot snapshot = SprintSnapshot::idle();
        snapshot.isActive = true;
        snapshot.remainingSeconds = 465;
        snapshot.progress = progress;
        snapshot.targetProgress = target;
        ground.state().sprint().setSnapshot(std::move(snapshot));
        view->resize(view->width(), 35);
    }
    void session(std::int64_t words, double seconds) {
        TrackingSnapshot snapshot = ground.state().tracking().snapshot();
        snapshot.state = SessionState::active;
        snapshot.currentSessionNetWords = words;
        snapshot.currentSessionActiveSeconds = seconds;
        ground.state().tracking().setSnapshot(snapshot);
    }
    // The wings as the controller would set them for the texts shown.
    void fit() {
        ASSERT_TRUE(reported);
        const qreal side = IslandGeometry::sideWidth(reported->timer, reported->word, 18, 30, 96);
        model.setSideWidth(side);
        view->resize(qRound(2 * side + 190), view->height());
    }
    QImage image() { return renderTransparent(*view, view->size()); }
    // The island on the desktop's colour, as it would hang from the screen's top.
    QImage onDesktop(app::design::ColorScheme scheme) {
        const QPalette palette = app::design::paletteFor(scheme);
        QImage image(view->width() + 40, view->height() + 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(palette.color(QPalette::Window));
        QPainter painter(&image);
        painter.drawImage(20, 0, renderTransparent(*view, view->size()));
        return image;
    }

    ScreenFixture ground;
    app::WritingIslandModel model;
    std::optional<app::IslandMetrics> reported;
    std::unique_ptr<WritingIslandView> view;
};

bool lit(const QImage& image, int x, int y) {
    // The bar's gradient runs from ember to gold: strongly red. The track is white at 10 %.
    return pixelAt(image, x, y).red() > 120 && pixelAt(image, x, y).blue() < 120;
}

TEST(IslandView, TheBarFollowsTheTargetWhenThereIsOneAndNeverVanishesOrOverruns) {
    ViewRig rig;
    const int right = rig.view->width() - 2;
    struct Case {
        double progress;
        std::optional<double> target;
        bool leftLow, bottomNearRight, topRight;
    };
    for (const Case& c :
         {Case{0, std::nullopt, false, false, false}, Case{-3, std::nullopt, false, false, false},
          Case{0.1, 0.9, true, true, false}, Case{0.9, 0.1, true, false, false},
          Case{1.4, std::nullopt, true, true, true},
          Case{std::nan(""), std::nullopt, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.progress) + " target " +
                     std::to_string(c.target.value_or(-1)));
        rig.sprint(c.progress, c.target);
        const QImage image = rig.image();
        EXPECT_TRUE(lit(image, 1, 2)) << "at least the 2 % cap at the top-left";
        EXPECT_EQ(lit(image, 1, 14), c.leftLow);
        EXPECT_EQ(lit(image, right - 30, 33), c.bottomNearRight);
        EXPECT_EQ(lit(image, right, 3), c.topRight);
    }
}

TEST(IslandView, TheTextsEndTwelvePixelsFromTheGap) {
    ViewRig rig;
    rig.session(312, 754);
    const QImage image = rig.image();
    // Anything painted brighter than the black island: the white texts and the flame.
    const auto painted = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(pixelAt(image, x, y).rgb()) > 90) {
                return true;
            }
        }
        return false;
    };
    int timerStart = -1;
    int timerEnd = -1;
    for (int x = 0; x < 155; ++x) {
        if (painted(x)) {
            timerStart = timerStart < 0 ? x : timerStart;
            timerEnd = x;
        }
    }
    int wordStart = -1;
    for (int x = image.width() - 1; x >= 155; --x) {
        if (painted(x)) {
            wordStart = x;
        }
    }
    // Wings of 60 beside a gap of 190: the gap spans 60...250.
    EXPECT_GE(timerEnd, 44);
    EXPECT_LT(timerEnd, 60 - 12);
    EXPECT_GE(wordStart, 250 + 12);
    EXPECT_LE(wordStart, 250 + 15);
    for (int x = 60 - 12; x < 250 + 12; ++x) {
        EXPECT_FALSE(painted(x)) << "in the gap at " << x;
    }
    // The widths reported are the texts' own, the flame and its spacing included.
    ASSERT_TRUE(rig.reported);
    EXPECT_EQ(rig.view->timerText(), "12:34");
    EXPECT_NEAR(rig.reported->timer, timerEnd - timerStart + 1, 3.0)
        << "the advance, bearings included";
    EXPECT_GT(rig.reported->word, 13 + 5);
}

TEST(IslandView, PicturesIdleInASessionAndInASprintOnLightAndDark) {
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const QString suffix = scheme == app::design::ColorScheme::light ? QStringLiteral("light")
                                                                         : QStringLiteral("dark");
        ScopedApplicationScheme applied(scheme);
        ViewRig fresh;
        fresh.fit();
        saveArtifact(fresh.onDesktop(scheme), "live-island-idle-" + suffix);
        fresh.session(1'250, 754);
        fresh.fit();
        saveArtifact(fresh.onDesktop(scheme), "live-island-session-" + suffix);
        fresh.sprint(0.4, std::nullopt);
        fresh.fit();
        saveArtifact(fresh.onDesktop(scheme), "live-island-sprint-" + suffix);
    }
}

}  // namespace
}  // namespace lexmoor::testing
