#include <QPainter>

#include <string>

#include "app/charts/ChartProbes.h"
#include "app/support/Grab.h"
#include "charts/RecordsAndStreakCharts.h"
#include "charts/SessionRibbonView.h"
#include "charts/SessionTimelineChart.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {
namespace {

using design::Theme;
using lexmoor::testing::renderTransparent;
using lexmoor::testing::saveArtifact;
using namespace probes;
using Kind = SessionTimeline::Segment::Kind;

class SessionCharts : public ChartSuite {};

// The track at a width of 400: each segment's start and width, each marker's left edge.
TEST_F(SessionCharts, TrackClampsStartsAndWidthsToTheSession) {
    struct Case {
        const char* name;
        double total;
        std::vector<SessionTimeline::Segment> segments;
        std::vector<double> markers;
        std::vector<std::pair<double, double>> expectedSegments;
        std::vector<double> expectedMarkers;
    };
    const Case cases[] = {
        {"no total: slivers and markers at the left edge",
         0,
         {{Kind::active, 0, 120}, {Kind::paused, 120, 60}},
         {60},
         {{0, 1}, {0, 1}},
         {0}},
        {"overlong segment, negative and late markers",
         1000,
         {{Kind::focused, 200, 5000}, {Kind::active, 500, 0}},
         {-5, 500, 1500},
         {{80, 400}, {200, 1}},
         {0, 200, 400}},
        {"a stretch starting before the session",
         1000,
         {{Kind::active, -100, 250}},
         {},
         {{0, 100}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionTimeline timeline;
        timeline.totalDuration = c.total;
        timeline.segments = c.segments;
        for (const double offset : c.markers) {
            timeline.markers.push_back({offset, ActivityEventType::documentChanged});
        }
        SessionTimelineChart chart;
        chart.setData(timeline);
        renderTransparent(chart, QSize(400, chart.sizeHint().height()));
        ASSERT_EQ(chart.track()->width(), 400);
        const auto segments = chart.segmentRects();
        ASSERT_EQ(segments.size(), c.expectedSegments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_DOUBLE_EQ(segments[i].left(), c.expectedSegments[i].first) << i;
            EXPECT_DOUBLE_EQ(segments[i].width(), c.expectedSegments[i].second) << i;
            EXPECT_DOUBLE_EQ(segments[i].top(), 3);
            EXPECT_DOUBLE_EQ(segments[i].height(), 24);
        }
        const auto markers = chart.markerRects();
        ASSERT_EQ(markers.size(), c.expectedMarkers.size());
        for (std::size_t i = 0; i < markers.size(); ++i) {
            EXPECT_DOUBLE_EQ(markers[i].left(), c.expectedMarkers[i]) << i;
            EXPECT_DOUBLE_EQ(markers[i].height(), 30);
        }
    }
}

TEST_F(SessionCharts, FiguresReadTheRestOfTheSessionAsPausedAndSignTheNetWords) {
    struct Case {
        double total;
        std::optional<std::int64_t> net;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1200, 0, {"10m", "5m", "5m", "+0"}},
        {800, 1234, {"10m", "5m", "0s", "+1,234"}},
        {1200, -56, {"10m", "5m", "5m", "-56"}},
        {1200, std::nullopt, {"10m", "5m", "5m", "\u2014"}},
    };
    for (const Case& c : cases) {
        SessionTimeline timeline;
        timeline.totalDuration = c.total;
        // Paused segments do not count: the paused figure is what is left of the total.
        timeline.segments = {
            {Kind::active, 0, 600}, {Kind::paused, 600, 200}, {Kind::focused, 800, 300}};
        timeline.netChange = c.net;
        std::vector<std::string> figures;
        for (const QString& figure : SessionTimelineChart::figures(timeline)) {
            figures.push_back(figure.toStdString());
        }
        EXPECT_EQ(figures, c.expected) << c.total;
    }
}

TEST_F(SessionCharts, WordChartNeedsTwoSamplesAndTheMarkerNoteNeedsMarkers) {
    SessionTimeline timeline;
    timeline.totalDuration = 600;
    timeline.segments = {{Kind::active, 0, 600}};
    SessionTimelineChart chart;
    for (const std::size_t samples : {0u, 1u, 2u}) {
        for (const bool markers : {false, true}) {
            timeline.samples.assign(samples, {100, 1000});
            timeline.markers.clear();
            if (markers) {
                timeline.markers.push_back({300, ActivityEventType::sessionPaused});
            }
            chart.setData(timeline);
            renderTransparent(chart, QSize(400, chart.sizeHint().height()));
            EXPECT_EQ(chart.wordChart()->isVisibleTo(&chart), samples >= 2) << samples;
            EXPECT_EQ(chart.markerNote()->isVisibleTo(&chart), markers) << markers;
        }
    }
}

SessionRibbon ribbonOf(std::vector<double> curve, double intensity, std::uint64_t seed,
                       std::vector<SessionRibbon::Band> bands = {{Kind::active, 0, 0.5},
                                                                 {Kind::paused, 0.5, 0.5}}) {
    SessionRibbon ribbon;
    ribbon.wordCurve = std::move(curve);
    ribbon.intensity = intensity;
    ribbon.seed = seed;
    ribbon.bands = std::move(bands);
    return ribbon;
}

std::vector<double> rising() {
    std::vector<double> curve;
    for (int i = 0; i <= 40; ++i) {
        curve.push_back(i / 40.0);
    }
    return curve;
}

TEST_F(SessionCharts, RibbonsArePureFunctionsOfRibbonStyleAndSize) {
    const QSizeF size(320, 44);
    const SessionRibbon first = ribbonOf(rising(), 0.6, 1);
    const SessionRibbon reseeded = ribbonOf(rising(), 0.6, 987'654'321);
    for (const RibbonStyle style : RibbonStyle::allCases()) {
        SCOPED_TRACE(std::string(style.rawValue()));
        const QImage image = SessionRibbonView::render(first, style, size);
        EXPECT_EQ(image, SessionRibbonView::render(first, style, size));
        EXPECT_FALSE(fullyTransparent(image));
        // The seed only turns the ridge's ripple and the strands' phase.
        const bool seeded = style != RibbonStyle::emberTrail;
        EXPECT_EQ(image != SessionRibbonView::render(reseeded, style, size), seeded);
        saveArtifact(image, QStringLiteral("chart-probe-ribbon-") +
                                QString::fromUtf8(style.rawValue().data()));
    }
}

TEST_F(SessionCharts, RibbonsDrawNothingOnACanvasOfOnePointOrLess) {
    const SessionRibbon ribbon = ribbonOf(rising(), 1, 7);
    for (const RibbonStyle style : RibbonStyle::allCases()) {
        for (const QSizeF size :
             {QSizeF(1, 44), QSizeF(320, 1), QSizeF(0.5, 0.5), QSizeF(-4, 44)}) {
            SCOPED_TRACE(std::string(style.rawValue()) + " " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            EXPECT_TRUE(fullyTransparent(SessionRibbonView::render(ribbon, style, size)));
        }
    }
}

TEST_F(SessionCharts, EmberTrailNeedsTwoCurveSamplesWhileTheOtherStylesStillDraw) {
    for (const std::vector<double>& curve : {std::vector<double>{}, std::vector<double>{0.5}}) {
        const SessionRibbon ribbon = ribbonOf(curve, 0.5, 3);
        EXPECT_TRUE(fullyTransparent(
            SessionRibbonView::render(ribbon, RibbonStyle::emberTrail, QSizeF(320, 44))))
            << curve.size();
        EXPECT_FALSE(fullyTransparent(
            SessionRibbonView::render(ribbon, RibbonStyle::fireRidge, QSizeF(320, 44))));
        EXPECT_FALSE(fullyTransparent(
            SessionRibbonView::render(ribbon, RibbonStyle::woven, QSizeF(320, 44))));
    }
}

TEST_F(SessionCharts, RisingTrailEndsInAGoldHeadAtTheTopRight) {
    const double w = 320;
    const double h = 44;
    const QImage image = SessionRibbonView::render(ribbonOf(rising(), 0.5, 3),
                                                   RibbonStyle::emberTrail, QSizeF(w, h));
    // The head's centre is the last sample's centre: x = w, y = pad = min(0.2 h, 6).
    EXPECT_TRUE(near(at(image, w - 2, 6), Theme::gold(), 0.03))
        << at(image, w - 2, 6).name(QColor::HexArgb).toStdString();
    // The start lies low on the left, the middle of the canvas left of it is empty.
    EXPECT_EQ(at(image, 2, 6).alpha(), 0);
    EXPECT_GT(at(image, 2, h - 6).alpha(), 200);
}

TEST_F(SessionCharts, RidgeAtFullIntensityTouchesTheTopEdge) {
    const double w = 320;
    const SessionRibbon full = ribbonOf(rising(), 1, 90, {{Kind::active, 0, 1}});
    const QImage image = SessionRibbonView::render(full, RibbonStyle::fireRidge, QSizeF(w, 44));
    // Seed 90 puts the ripple's crest near t = 0.14 and its trough near 0.86: where the
    // height factor passes 1 it is capped at the top edge, in the gradient's gold end.
    for (const double x : {w * 0.1, w * 0.5}) {
        EXPECT_TRUE(near(at(image, x, 0), Theme::gold(), 0.05))
            << x << " " << at(image, x, 0).name(QColor::HexArgb).toStdString();
    }
    EXPECT_LT(at(image, w * 0.9, 0).alpha(), 128);
    // Without activity or intensity the ridge stays low.
    const SessionRibbon quiet = ribbonOf(rising(), 0, 90, {});
    const QImage low = SessionRibbonView::render(quiet, RibbonStyle::fireRidge, QSizeF(w, 44));
    EXPECT_EQ(at(low, w * 0.5, 0).alpha(), 0);
}

TEST_F(SessionCharts, RibbonViewRendersOncePerRibbonStyleAndSize) {
    SessionRibbonView view;
    view.setData(ribbonOf(rising(), 0.5, 3), RibbonStyle::woven, 44);
    const QImage first = renderTransparent(view, QSize(300, 44));
    renderTransparent(view, QSize(300, 44));
    EXPECT_EQ(view.renderCount(), 1);
    EXPECT_EQ(first, SessionRibbonView::render(view.ribbon(), RibbonStyle::woven, QSizeF(300, 44)));
    view.setData(view.ribbon(), RibbonStyle::fireRidge, 44);
    renderTransparent(view, QSize(300, 44));
    renderTransparent(view, QSize(200, 44));
    EXPECT_EQ(view.renderCount(), 3);
}

TEST_F(SessionCharts, StoredRibbonStyleReadsUnknownTextAsTheEmberTrail) {
    const std::pair<const char*, RibbonStyle> cases[] = {
        {"emberTrail", RibbonStyle::emberTrail}, {"fireRidge", RibbonStyle::fireRidge},
        {"woven", RibbonStyle::woven},           {"Woven", RibbonStyle::emberTrail},
        {"", RibbonStyle::emberTrail},           {"fireridge ", RibbonStyle::emberTrail}};
    for (const auto& [stored, style] : cases) {
        EXPECT_EQ(RibbonStyle::fromStoredValue(stored), style) << stored;
    }
    EXPECT_FALSE(RibbonStyle::fromRawValue("Woven").has_value());
    std::vector<std::string> labels;
    for (const RibbonStyle style : RibbonStyle::allCases()) {
        labels.push_back(style.label().toStdString());
        EXPECT_EQ(RibbonStyle::fromRawValue(style.rawValue()), style);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Ember trail", "Fire ridge", "Woven"}));
}

TEST_F(SessionCharts, RecordsReadDashesForAbsentFiguresAndStreaksWithoutGrouping) {
    auto values = [](const LifetimeStatistics& lifetime, std::int64_t bestWeek) {
        std::vector<std::string> out;
        for (const RecordsStrip::Record& record : RecordsStrip::records(lifetime, bestWeek)) {
            out.push_back(record.value.toStdString());
        }
        return out;
    };
    const std::string dash = "\u2014";
    EXPECT_EQ(values({}, 0), (std::vector<std::string>{dash, dash, dash, "0", "0 days", dash}));

    LifetimeStatistics lifetime;
    lifetime.bestDay = BestDay{day(3, 4), 1234};
    lifetime.bestSessionWords = 987'654;
    lifetime.bestWordsPerMinute = 40;
    lifetime.longestStreak = 1234;
    EXPECT_EQ(values(lifetime, 12'345), (std::vector<std::string>{"1,234", "987,654", "40.0 wpm",
                                                                  "12,345", "1234 days", "Mar 4"}));
    lifetime.longestStreak = 1;
    EXPECT_EQ(values(lifetime, 0)[4], "1 day");

    std::vector<std::string> titles;
    for (const RecordsStrip::Record& record : RecordsStrip::records({}, 0)) {
        titles.push_back(record.title.toStdString() + " " + std::string(record.symbol));
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Best day star.fill", "Best session bolt.fill",
                                        "Best pace speedometer", "Best week calendar",
                                        "Longest streak flame.fill", "Best day ever trophy.fill"}));
}

TEST_F(SessionCharts, RecordsFillSixThreeTwoOrOneColumnsOfAtLeast140) {
    // Four or five columns would fit at 596 and 748: rows of six tiles stay full instead.
    const std::pair<int, int> cases[] = {{139, 1}, {291, 1},  {292, 2}, {443, 2},
                                         {444, 3}, {596, 3},  {748, 3}, {899, 3},
                                         {900, 6}, {1400, 6}, {0, 1}};
    for (const auto& [width, columns] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(RecordsStrip::columns(width), columns);
        if (width == 0) {
            continue;
        }
        RecordsStrip strip;
        renderTransparent(strip, QSize(width, strip.heightForWidth(width)));
        const std::vector<QRect> frames = strip.tileFrames();
        const auto firstRow = std::count_if(frames.begin(), frames.end(), [&](const QRect& r) {
            return r.top() == frames[0].top();
        });
        EXPECT_EQ(firstRow, columns);
        // Every tile at least 140 wide unless one column has to be narrower.
        if (columns > 1) {
            EXPECT_GE(frames[0].width(), 139);
            EXPECT_EQ(frames[1].left() - frames[0].right() - 1, 12);
        }
        EXPECT_EQ(strip.height(), strip.heightForWidth(width));
    }
}

TEST_F(SessionCharts, CurrentStreakIsAnEmberBarAndPastOnesGoldAtSevenTenths) {
    StreakLadderChart chart;
    chart.setHeight(180);
    chart.setData({{day(2, 1), day(2, 3), 3, false}, {day(3, 8), day(3, 12), 5, true}}, calendar());
    const QImage image = renderTransparent(chart, QSize(400, 180));
    saveArtifact(image, QStringLiteral("chart-probe-streaks"));
    const double zero = *chart.yPosition(PlotValue::number(0));
    const double five = *chart.yPosition(PlotValue::number(5));
    const double current = *chart.xPosition(PlotValue::time(day(3, 8)), CalendarUnit::day);
    const double past = *chart.xPosition(PlotValue::time(day(2, 1)), CalendarUnit::day);
    EXPECT_TRUE(near(at(image, current, (zero + five) / 2), Theme::ember()));
    EXPECT_TRUE(near(at(image, current, five + 2), Theme::ember()));
    EXPECT_EQ(at(image, current, five - 2).alpha(), 0);
    const double three = *chart.yPosition(PlotValue::number(3));
    EXPECT_TRUE(near(at(image, past, (zero + three) / 2), withAlpha(Theme::gold(), 0.7)));
    EXPECT_EQ(at(image, past, three - 2).alpha(), 0);
    EXPECT_EQ(chart.accessibleName(), "Streak, Days");
}

TEST_F(SessionCharts, EverySymbolTheChartsDrawIsInTheCatalogue) {
    for (const char* name :
         {"bolt.fill", "eye.fill", "pause.fill", "text.word.spacing", "line.3.horizontal.decrease",
          "star.fill", "speedometer", "calendar", "flame.fill", "trophy.fill", "clock",
          "checkmark.circle.fill", "circle.dashed"}) {
        EXPECT_TRUE(design::SymbolCatalogue::contains(name)) << name;
    }
}

}  // namespace
}  // namespace lexmoor::app::charts
