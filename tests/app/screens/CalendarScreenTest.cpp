#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <set>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "design/Theme.h"
#include "fakes/RecordingDatabase.h"
#include "screens/daily/CalendarModel.h"
#include "screens/daily/CalendarMonthBars.h"
#include "screens/daily/CalendarView.h"
#include "screens/daily/HeatmapView.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::testing {
namespace {

using app::design::Theme;
using app::screens::CalendarView;
using app::screens::HeatmapCell;
using app::screens::HeatmapMetric;
using app::screens::HeatmapView;
using app::screens::HeatmapWeek;

struct Place {
    std::size_t week = 0;
    std::size_t day = 0;
};

std::optional<Place> place(const HeatmapView& heatmap, const std::string& key) {
    const std::vector<HeatmapWeek>& weeks = heatmap.weeks();
    for (std::size_t week = 0; week < weeks.size(); ++week) {
        for (std::size_t day = 0; day < weeks[week].size(); ++day) {
            if (weeks[week][day].id == key) {
                return Place{week, day};
            }
        }
    }
    return std::nullopt;
}

const HeatmapCell& cellAt(const HeatmapView& heatmap, Place at) {
    return heatmap.weeks().at(at.week).at(at.day);
}

// The daily-range reads since the mark that begin on `firstKey` (the year's or a month's
// first day); other parts of the window read days too.
std::size_t dayRangeReads(const ScreenFixture& ground, const std::string& firstKey) {
    std::size_t count = 0;
    for (const auto& statement : ground.database().statementsAfterMark()) {
        const bool range = statement.sql.rfind("SELECT * FROM daily_aggregates", 0) == 0;
        count += range && !statement.parameters.empty() &&
                         statement.parameters.front().stringValue() == firstKey
                     ? 1
                     : 0;
    }
    return count;
}

// The year's first day at the fixture's clock, and the months the tests show.
constexpr const char* kYearStart = "2024-03-07";
constexpr const char* kMarch = "2025-03-01";
constexpr const char* kFebruary = "2025-02-01";

void click(CalendarView& view, const std::string& key) {
    const std::optional<Place> at = place(view.heatmap(), key);
    ASSERT_TRUE(at) << key;
    const QRect rect = view.heatmap().cellRect(at->week, at->day);
    // Scrolled into view first, as the writer would.
    view.heatmapScroller().ensureVisible(rect.center().x(), rect.center().y(), 20, 0);
    QTest::mouseClick(&view.heatmap(), Qt::LeftButton, {}, rect.center());
    nextTurns();
}

QStringList tileValues(const CalendarView& view) {
    QStringList values;
    for (app::design::MetricTile* tile :
         visibleNamed<app::design::MetricTile>(view, QStringLiteral("detailTile"))) {
        values.append(tile->value().text());
    }
    return values;
}

QString monthTitle(const CalendarView& view) {
    for (QWidget* card : visibleNamed(view, QStringLiteral("monthBarsCard"))) {
        const QStringList titles = visibleTexts(*card, QStringLiteral("sectionTitle"));
        if (!titles.isEmpty()) {
            return titles.front();
        }
    }
    return {};
}

QString textOf(const QWidget& root, const char* name) {
    const QStringList texts = visibleTexts(root, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.front();
}

// An opaque colour within a step or two of the expected one.
bool near(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) <= 2 &&
           std::abs(actual.green() - expected.green()) <= 2 &&
           std::abs(actual.blue() - expected.blue()) <= 2 && actual.alpha() == expected.alpha();
}

QColor centrePixel(const QImage& picture, const HeatmapView& heatmap, Place at) {
    const QPoint centre = heatmap.cellRect(at.week, at.day).center();
    return QColor::fromRgba(qUnpremultiply(picture.pixel(centre)));
}

// The empty colour is the text colour at 6 %: nearly transparent, unlike any ember cell.
bool isEmptyColour(QColor colour) {
    return colour.alpha() > 0 && colour.alpha() < 40;
}

TEST(CalendarScreen, GridColumnsFollowTheWeekStartAndTheFixturesToday) {
    qtTestApplication();
    struct Case {
        const char* name;
        WeekStart weekStart;
        int day;  // of March 2025
        std::size_t columns;
        const char* firstLabel;
        const char* lastLabel;
        std::size_t leading;
    };
    for (const Case& row : {
             Case{"Sunday start", WeekStart::sunday, 12, 54, "Sun", "Sat", 4},
             Case{"Monday start", WeekStart::monday, 12, 54, "Mon", "Sun", 3},
             Case{"today ends its week", WeekStart::sunday, 15, 53, "Sun", "Sat", 0},
         }) {
        SCOPED_TRACE(row.name);
        ScreenFixture ground;
        if (row.weekStart != WeekStart::sunday) {
            ground.state().changeSettings([&](UserSettings& s) { s.weekStart = row.weekStart; });
            nextTurns();
        }
        ground.clock().set(ground.local(2025, 3, row.day, 9, 30));
        CalendarView view(ground.state());
        showScreen(view);
        const CalendarContext calendar = ground.container().statistics()->calendar();
        const HeatmapView& heatmap = view.heatmap();

        ASSERT_EQ(heatmap.weeks().size(), row.columns);
        EXPECT_EQ(heatmap.labels().front(), QString::fromLatin1(row.firstLabel));
        EXPECT_EQ(heatmap.labels().back(), QString::fromLatin1(row.lastLabel));
        const int firstWeekday = row.weekStart == WeekStart::monday ? 2 : 1;
        for (std::size_t week = 0; week + 1 < heatmap.weeks().size(); ++week) {
            ASSERT_EQ(heatmap.weeks()[week].size(), 7u);
        }
        for (const HeatmapWeek& week : heatmap.weeks()) {
            EXPECT_EQ(calendar.weekday(week.front().date), firstWeekday) << week.front().id;
        }

        // Every day once, in order, through today by the fixture's clock; the leading days
        // alone without figures.
        const Date today = calendar.startOfDay(ground.local(2025, 3, row.day, 9, 30));
        std::vector<const HeatmapCell*> cells;
        for (const HeatmapWeek& week : heatmap.weeks()) {
            for (const HeatmapCell& cell : week) {
                cells.push_back(&cell);
            }
        }
        ASSERT_EQ(cells.size(), 371 + row.leading);
        EXPECT_EQ(cells.back()->id, calendar.dayKey(today));
        EXPECT_EQ(cells[row.leading]->date, calendar.addingDays(-370, today));
        for (std::size_t index = 0; index < cells.size(); ++index) {
            EXPECT_EQ(cells[index]->stat.has_value(), index >= row.leading) << cells[index]->id;
            if (index > 0) {
                EXPECT_EQ(calendar.dayKey(calendar.addingDays(1, cells[index - 1]->date)),
                          cells[index]->id);
            }
        }

        // The leading cells read as days without activity, in the empty colour.
        const QImage picture = renderTransparent(view.heatmap());
        for (std::size_t day = 0; day < row.leading; ++day) {
            EXPECT_EQ(HeatmapView::tooltip(*cells[day]).right(13), QStringLiteral(": no activity"));
            const QColor drawn = centrePixel(picture, heatmap, {0, day});
            EXPECT_TRUE(isEmptyColour(drawn)) << drawn.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(CalendarScreen, DaylightSavingDaysAreOneCellWithTheirFigures) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    const CalendarContext calendar = ground.container().statistics()->calendar();
    for (const std::string& id :
         {ground.ground().springForwardSession, ground.ground().fallBackSession}) {
        const Session session = *ground.container().sessions()->session(id);
        const std::string key = calendar.dayKey(session.startedAt);
        SCOPED_TRACE(key);
        const std::optional<Place> at = place(view.heatmap(), key);
        ASSERT_TRUE(at);
        const HeatmapCell& cell = cellAt(view.heatmap(), *at);
        ASSERT_TRUE(cell.stat);
        EXPECT_GE(cell.stat->sessionCount, 1);
        EXPECT_EQ(cell.date, calendar.startOfDay(session.startedAt));
        // The next cell is the next calendar day, 23 or 25 hours later.
        const Place next = at->day + 1 < 7 ? Place{at->week, at->day + 1} : Place{at->week + 1, 0};
        EXPECT_EQ(cellAt(view.heatmap(), next).date, calendar.endOfDay(cell.date));
    }
}

TEST(CalendarScreen, IntensityIsContinuousAndCountsFromZero) {
    qtTestApplication();
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    const CalendarContext calendar = CalendarContext::current(1);
    struct Case {
        const char* name;
        HeatmapMetric metric;
        std::vector<std::pair<std::int64_t, double>> days;  // net words, active seconds
        std::size_t probed;
        double intensity;
        const char* tooltip;
    };
    for (const Case& row : {
             Case{"half the best day",
                  HeatmapMetric::words,
                  {{0, 0}, {50, 60}, {100, 0}},
                  1,
                  0.5,
                  "Mar 3, 2025: 50 words, 1m"},
             Case{"taken back",
                  HeatmapMetric::words,
                  {{-50, 0}, {10, 0}},
                  0,
                  0,
                  "Mar 2, 2025: -50 words, 0s"},
             Case{"one word beside thousands",
                  HeatmapMetric::words,
                  {{1, 0}, {5000, 0}},
                  0,
                  1.0 / 5000,
                  "Mar 2, 2025: 1 word, 0s"},
             Case{"under a minute is against one",
                  HeatmapMetric::activeMinutes,
                  {{0, 30}, {0, 10}},
                  0,
                  0.5,
                  "Mar 2, 2025: 0 words, 30s"},
         }) {
        SCOPED_TRACE(row.name);
        // From Sunday 2 March 2025, so the week starts with the first day.
        std::vector<DailyStatistics> days;
        Date date = *calendar.dateFromComponents(2025, 3, 2);
        for (const auto& [words, active] : row.days) {
            DailyStatistics day = DailyStatistics::zeroDay(date, calendar.dayKey(date));
            day.netWords = words;
            day.activeSeconds = active;
            days.push_back(day);
            date = calendar.addingDays(1, date);
        }
        HeatmapView heatmap;
        heatmap.setWeeks(app::screens::buildHeatmap(days, row.metric, calendar));
        const HeatmapCell& cell = cellAt(heatmap, {0, row.probed});
        EXPECT_DOUBLE_EQ(cell.intensity, row.intensity);
        EXPECT_EQ(HeatmapView::tooltip(cell), QString::fromUtf8(row.tooltip));
        const QColor drawn = centrePixel(renderTransparent(heatmap), heatmap, {0, row.probed});
        if (row.intensity == 0) {
            EXPECT_TRUE(isEmptyColour(drawn)) << drawn.name(QColor::HexArgb).toStdString();
        } else {
            const QColor expected = Theme::heatmapColor(row.intensity, heatmap.palette());
            EXPECT_TRUE(near(drawn, expected)) << drawn.name(QColor::HexArgb).toStdString()
                                               << " not " << expected.name().toStdString();
        }
    }
}

TEST(CalendarScreen, ALeadingDaySelectsAZeroDayAndStillListsItsSessions) {
    qtTestApplication();
    ScreenFixture ground;
    // Tuesday 5 March 2024: before the 371 days, in the grid's first week.
    const Date started = ground.local(2024, 3, 5, 14, 0);
    ground.container().sessions()->addManualSession(ground.ground().alpha, started, 120, 600,
                                                    SessionType::drafting, std::nullopt);
    ground.state().refresh();
    std::string alphaTitle;
    for (const Project& project : ground.container().projects()->allProjects(true)) {
        if (project.id == ground.ground().alpha) {
            alphaTitle = project.title;
        }
    }
    CalendarView view(ground.state());
    showScreen(view);
    EXPECT_EQ(textOf(view, "detailPrompt"),
              QStringLiteral("Click a day on the heatmap to see its details."));

    click(view, "2024-03-05");
    EXPECT_EQ(tileValues(view), (QStringList{"0", "0s", "0s", "0", "—", "—", "—", "0"}));
    EXPECT_EQ(textOf(view, "sectionTitle"), QStringLiteral("Tuesday, March 5, 2024"));
    // The added session among the day's, newest start first, with its project's title.
    const QStringList when = visibleTexts(view, QStringLiteral("daySessionWhen"));
    const auto row = when.indexOf(QStringLiteral("2:00 PM – 2:10 PM · Drafting"));
    ASSERT_GE(row, 0) << when.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(visibleTexts(view, QStringLiteral("daySessionProject")).at(row),
              QString::fromStdString(alphaTitle));
    EXPECT_EQ(visibleTexts(view, QStringLiteral("daySessionNet")).at(row), QStringLiteral("+120"));
    EXPECT_EQ(view.heatmap().selectedKey(), std::optional<std::string>("2024-03-05"));
}

TEST(CalendarScreen, MetricSwitchKeepsTheBorderAndReadsNothing) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    const std::string key = "2025-03-11";
    click(view, key);
    const Place at = *place(view.heatmap(), key);
    const QRect rect = view.heatmap().cellRect(at.week, at.day);
    const QColor border = Theme::primaryText(view.heatmap().palette());

    ground.database().mark();
    const std::uint64_t loads = view.model().loadCount();
    const QRectF segment = view.metricPicker().segmentRect(1);
    QTest::mouseClick(&view.metricPicker(), Qt::LeftButton, {}, segment.center().toPoint());
    nextTurns();
    EXPECT_EQ(view.model().metric(), HeatmapMetric::activeMinutes);
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(view.model().loadCount(), loads);

    // The ring inside the cell's edge is the text colour; its middle is the day's colour.
    const QImage picture = renderTransparent(view.heatmap());
    const QColor edge =
        QColor::fromRgba(qUnpremultiply(picture.pixel(rect.left(), rect.center().y())));
    EXPECT_TRUE(near(edge, border)) << edge.name(QColor::HexArgb).toStdString();
    const HeatmapCell& cell = cellAt(view.heatmap(), at);
    EXPECT_FALSE(near(centrePixel(picture, view.heatmap(), at), border));
    EXPECT_EQ(view.heatmap().selectedKey(), std::optional(key));
    ASSERT_TRUE(cell.stat);
}

TEST(CalendarScreen, MonthBarsFollowTheSelectionAndClicksReadOnlyWhatChanged) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);

    // Nothing selected: this month, the days after today at zero.
    EXPECT_EQ(monthTitle(view), QStringLiteral("March 2025"));
    const std::vector<DailyStatistics>& march = view.monthBars().days();
    ASSERT_EQ(march.size(), 31u);
    EXPECT_EQ(march.front().dayKey, "2025-03-01");
    for (std::size_t day = 12; day < march.size(); ++day) {
        EXPECT_EQ(march[day].netWords, 0) << march[day].dayKey;
        EXPECT_EQ(march[day].sessionCount, 0) << march[day].dayKey;
    }
    EXPECT_EQ(view.monthBars().data().marks.size(), 31u);

    // A day of this month: its sessions, no day-range read.
    ground.database().mark();
    click(view, "2025-03-10");
    EXPECT_EQ(dayRangeReads(ground, kYearStart), 0u);
    EXPECT_EQ(dayRangeReads(ground, kMarch), 0u);
    EXPECT_EQ(monthTitle(view), QStringLiteral("March 2025"));

    // A February day: that month, read once, and never the year.
    ground.database().mark();
    click(view, "2025-02-10");
    EXPECT_EQ(dayRangeReads(ground, kYearStart), 0u);
    EXPECT_EQ(dayRangeReads(ground, kFebruary), 1u);
    EXPECT_EQ(monthTitle(view), QStringLiteral("February 2025"));
    ASSERT_EQ(view.monthBars().days().size(), 28u);
    EXPECT_EQ(view.monthBars().days().front().dayKey, "2025-02-01");

    // Three refreshes in a turn: one load, reading the year and the month once each.
    ground.database().mark();
    const std::uint64_t loads = view.model().loadCount();
    ground.state().refresh();
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);
    EXPECT_EQ(dayRangeReads(ground, kYearStart), 1u);
    EXPECT_EQ(dayRangeReads(ground, kFebruary), 1u);
    EXPECT_EQ(monthTitle(view), QStringLiteral("February 2025"));
}

TEST(CalendarScreen, SelectedDayKeepsTheFiguresTakenAtTheClick) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    click(view, "2025-03-10");
    const QStringList before = tileValues(view);
    const std::size_t rowsBefore = visibleNamed(view, QStringLiteral("daySessionRow")).size();
    ground.container().sessions()->addManualSession(std::nullopt, ground.local(2025, 3, 10, 20, 0),
                                                    777, 60, SessionType::drafting, std::nullopt);
    ground.state().refresh();
    nextTurns();
    // The tiles keep the click's copy; the sessions and the grid are read again.
    EXPECT_EQ(tileValues(view), before);
    EXPECT_EQ(visibleNamed(view, QStringLiteral("daySessionRow")).size(), rowsBefore + 1);
    EXPECT_EQ(visibleTexts(view, QStringLiteral("daySessionProject")).front(),
              QStringLiteral("Unassigned"));
    const HeatmapCell& cell = cellAt(view.heatmap(), *place(view.heatmap(), "2025-03-10"));
    ASSERT_TRUE(cell.stat);
    EXPECT_EQ(HeatmapView::tooltip(cell).left(13), QStringLiteral("Mar 10, 2025:"));
}

TEST(CalendarScreen, SessionRowsShowProjectTimesTypeAndSignedChange) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& rows = ground.ground();
    CalendarView view(ground.state());
    showScreen(view);
    const CalendarContext calendar = ground.container().statistics()->calendar();
    struct Case {
        const char* name;
        std::string session;
        const char* net;
    };
    for (const Case& row : {
             Case{"net words taken back to zero", rows.zeroNetSession, "+0"},
             Case{"no word counts", rows.timeOnlySessions.at(0), "—"},
             Case{"no project", rows.timeOnlySessions.at(1), "—"},
             Case{"open since this morning", rows.openSession, nullptr},
         }) {
        SCOPED_TRACE(row.name);
        const Session session = *ground.container().sessions()->session(row.session);
        click(view, calendar.dayKey(session.startedAt));
        QWidget* found = nullptr;
        for (QWidget* widget : visibleNamed(view, QStringLiteral("daySessionRow"))) {
            if (widget->property("sessionID").toString() == QString::fromStdString(row.session)) {
                found = widget;
            }
        }
        ASSERT_NE(found, nullptr);
        if (row.net != nullptr) {
            EXPECT_EQ(textOf(*found, "daySessionNet"), QString::fromUtf8(row.net));
        }
        const QString project = textOf(*found, "daySessionProject");
        EXPECT_EQ(project == QStringLiteral("Unassigned"), !session.projectID.has_value());
        const QString when = textOf(*found, "daySessionWhen");
        const QString type = QString::fromUtf8(displayName(session.sessionType).data());
        EXPECT_EQ(when, app::design::Format::timeRange(session.startedAt, session.endedAt) +
                            QStringLiteral(" · ") + type);
        if (session.isOpen()) {
            EXPECT_EQ(when, QStringLiteral("9:10 AM · ") + type);
        }
    }
}

TEST(CalendarScreen, HoverShowsTheCellsTooltip) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    const Place at = *place(view.heatmap(), "2025-03-11");
    const QPoint centre = view.heatmap().cellRect(at.week, at.day).center();
    QHelpEvent help(QEvent::ToolTip, centre, view.heatmap().mapToGlobal(centre));
    QApplication::sendEvent(&view.heatmap(), &help);
    EXPECT_EQ(QToolTip::text(), HeatmapView::tooltip(cellAt(view.heatmap(), at)));
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Mar 11, 2025: ")));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral(" words, ")));
    QToolTip::hideText();
}

// Whether `picture` of the grid shows the focus ring in the gap around the cell `at`: the ring's
// colour in the middle of its band on each side.
bool ringsCell(const QImage& picture, const HeatmapView& heatmap, Place at) {
    const QRect cell = heatmap.cellRect(at.week, at.day);
    const QColor ring = app::design::focusRingColour(heatmap.palette());
    for (const QPoint band :
         {QPoint(cell.center().x(), cell.top() - 2), QPoint(cell.center().x(), cell.bottom() + 2),
          QPoint(cell.left() - 2, cell.center().y()),
          QPoint(cell.right() + 2, cell.center().y())}) {
        if (!colourNear(picture.pixelColor(band), ring.redF(), ring.greenF(), ring.blueF(), 1.0,
                        0.06)) {
            return false;
        }
    }
    return true;
}

// Tab reaches the grid on the last day; Up and Down step a day, Left and Right a week, Home and
// End go to the ends, scrolling the year with the cursor, which wears the ring; Return chooses
// the day as a click does. A click then shows no ring.
TEST(CalendarScreen, TheKeysMoveADayCursorOverTheGridAndReturnChoosesItsDay) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    HeatmapView& heatmap = view.heatmap();
    const std::vector<HeatmapWeek>& weeks = heatmap.weeks();
    ASSERT_GE(weeks.size(), 3U);
    const Place last{weeks.size() - 1, weeks.back().size() - 1};
    const auto cursorAt = [&] { return place(heatmap, heatmap.cursorKey().value_or("")); };

    tabTo(heatmap);
    ASSERT_TRUE(heatmap.hasFocus());
    ASSERT_TRUE(cursorAt());
    EXPECT_EQ(cursorAt()->week, last.week);
    EXPECT_EQ(cursorAt()->day, last.day);
    EXPECT_TRUE(ringsCell(renderOpaque(heatmap), heatmap, last));

    QTest::keyClick(&heatmap, Qt::Key_Left);
    QTest::keyClick(&heatmap, Qt::Key_Up);
    const Place moved = last.day > 0 ? Place{last.week - 1, last.day - 1} : Place{last.week - 2, 6};
    ASSERT_TRUE(cursorAt());
    EXPECT_EQ(cursorAt()->week, moved.week);
    EXPECT_EQ(cursorAt()->day, moved.day);
    const QImage ringed = renderOpaque(heatmap);
    EXPECT_TRUE(ringsCell(ringed, heatmap, moved));
    EXPECT_FALSE(ringsCell(ringed, heatmap, last));
    saveArtifact(renderOpaque(view), QStringLiteral("calendar-heatmap-day-cursor"));

    // The cursor's cell and its ring, whole in the scroller's view.
    const auto inSight = [&](Place at) {
        const QWidget& viewport = *view.heatmapScroller().viewport();
        const QRect ringed = heatmap.cellRect(at.week, at.day).adjusted(-3, -3, 3, 3);
        return viewport.rect().contains(
            QRect(heatmap.mapTo(&viewport, ringed.topLeft()), ringed.size()));
    };
    QTest::keyClick(&heatmap, Qt::Key_Home);
    EXPECT_EQ(heatmap.cursorKey(), cellAt(heatmap, {0, 0}).id);
    EXPECT_TRUE(inSight({0, 0})) << "the first week out of sight";
    QTest::keyClick(&heatmap, Qt::Key_Right);
    QTest::keyClick(&heatmap, Qt::Key_Down);
    const std::string chosen = cellAt(heatmap, {1, 1}).id;
    EXPECT_EQ(heatmap.cursorKey(), chosen);
    QTest::keyClick(&heatmap, Qt::Key_Return);
    nextTurns();
    EXPECT_EQ(heatmap.selectedKey(), chosen);
    QTest::keyClick(&heatmap, Qt::Key_End);
    EXPECT_EQ(heatmap.cursorKey(), cellAt(heatmap, last).id);
    EXPECT_TRUE(inSight(last)) << "the last week out of sight";

    click(view, chosen);
    EXPECT_FALSE(ringsCell(renderOpaque(heatmap), heatmap, *place(heatmap, chosen)));
}

// The stops Tab reaches just before and just after the grid, round the window's chain.
std::pair<QWidget*, QWidget*> besideTheGrid(CalendarView& view) {
    const std::vector<QPointer<QWidget>> stops = tabStopsIn(*view.window());
    const auto at = std::find(stops.begin(), stops.end(), &view.heatmap());
    if (at == stops.end() || stops.size() < 2) {
        return {nullptr, nullptr};
    }
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    return {stops[(index + stops.size() - 1) % stops.size()], stops[(index + 1) % stops.size()]};
}

// Tab or Shift+Tab onto the year grid keeps the year where the writer sees it: the cursor's day
// (the chosen one, else the last) is brought into sight and no further, so the grid opened at
// its current week stays there.
TEST(CalendarScreen, TabOntoTheGridKeepsItsViewAndBringsOnlyTheCursorIntoSight) {
    qtTestApplication();
    struct Case {
        const char* name;
        Qt::Key key;
        // The day chosen first, this many weeks before the last, if any.
        std::optional<std::size_t> weeksBack;
    };
    const Case cases[] = {
        {"Tab, no day chosen", Qt::Key_Tab, std::nullopt},
        {"Shift+Tab, no day chosen", Qt::Key_Backtab, std::nullopt},
        {"Tab, a day in sight chosen", Qt::Key_Tab, 4},
        {"Shift+Tab, a day out of sight chosen", Qt::Key_Backtab, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        CalendarView view(ground.state());
        // Narrow enough that the grid shows half the year.
        view.resize(960, 900);
        // A page of its own, as the window's view is: Tab's focus is brought into sight.
        app::design::FocusScroller::attach(view);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        nextTurns();
        HeatmapView& heatmap = view.heatmap();
        QScrollBar& bar = *view.heatmapScroller().horizontalScrollBar();
        ASSERT_GT(bar.maximum(), 300);
        ASSERT_GT(heatmap.weeks().size(), 50U);
        if (c.weeksBack) {
            click(view, cellAt(heatmap, {heatmap.weeks().size() - 1 - *c.weeksBack, 2}).id);
        }
        const auto [before, after] = besideTheGrid(view);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        QWidget* from = c.key == Qt::Key_Tab ? before : after;
        from->setFocus(Qt::MouseFocusReason);
        bar.setValue(bar.maximum());
        QCoreApplication::processEvents();
        const auto cursorRing = [&] {
            const std::optional<Place> at = place(heatmap, heatmap.cursorKey().value_or(""));
            const QRect cell = at ? heatmap.cellRect(at->week, at->day) : QRect();
            return QRect(heatmap.mapTo(view.heatmapScroller().viewport(), cell.topLeft()),
                         cell.size())
                .adjusted(-3, -3, 3, 3);
        };

        QTest::keyClick(from, c.key);
        ASSERT_TRUE(heatmap.hasFocus());
        nextTurns();
        const QRect ring = cursorRing();
        const QRect seen = view.heatmapScroller().viewport()->rect();
        EXPECT_TRUE(seen.contains(ring)) << "the cursor out of sight";
        if (!c.weeksBack || *c.weeksBack < 10) {
            EXPECT_EQ(bar.value(), bar.maximum()) << "the year moved from its current week";
        } else {
            // Brought in at the edge it lay beyond, not to the start of the year.
            EXPECT_GT(bar.value(), 0);
            EXPECT_LE(ring.left() - seen.left(), 4);
        }
    }
}

// The focus events the accessibility interface sends while it lives, as the desktop's bridge
// gets them: the name and role of what each names as focused.
struct AccessibleFocusLog {
    using Report = std::pair<QString, QAccessible::Role>;

    AccessibleFocusLog() : wasActive(QAccessible::isActive()) {
        current() = this;
        previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (current() == nullptr || event->type() != QAccessible::Focus) {
                return;
            }
            QAccessibleInterface* focused = event->accessibleInterface();
            current()->list.emplace_back(
                focused != nullptr ? focused->text(QAccessible::Name) : QString(),
                focused != nullptr ? focused->role() : QAccessible::NoRole);
        });
        QAccessible::setActive(true);
    }
    ~AccessibleFocusLog() {
        QAccessible::installUpdateHandler(previous);
        QAccessible::setActive(wasActive);
        current() = nullptr;
    }
    AccessibleFocusLog(const AccessibleFocusLog&) = delete;
    AccessibleFocusLog& operator=(const AccessibleFocusLog&) = delete;

    static AccessibleFocusLog*& current() {
        static AccessibleFocusLog* log = nullptr;
        return log;
    }

    // What a screen reader is told has the focus in `window`: the last focus event where a
    // bridge delivers them, else what the tree reports focused, followed down from the window.
    Report focusedIn(QWidget& window) const {
        if (QAccessible::isActive()) {
            return list.empty() ? Report() : list.back();
        }
        QAccessibleInterface* at = QAccessible::queryAccessibleInterface(&window);
        for (int depth = 0; at != nullptr && depth < 32; ++depth) {
            QAccessibleInterface* next = at->focusChild();
            if (next == nullptr || next == at) {
                break;
            }
            at = next;
        }
        return at != nullptr ? Report(at->text(QAccessible::Name), at->role()) : Report();
    }

    std::vector<Report> list;
    bool wasActive;
    QAccessible::UpdateHandler previous = nullptr;
};

// A screen reader meets the year grid as a named list whose item is the cursor's day, named as
// the day's tooltip reads: Tab onto the grid and every move of the cursor put the focus on that
// day, and the chosen day says it is selected.
TEST(CalendarAccessible, TheGridsCursorIsANamedDayThatTakesTheFocus) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    HeatmapView& heatmap = view.heatmap();
    AccessibleFocusLog log;
    const auto cursorName = [&] {
        const std::optional<Place> at = place(heatmap, heatmap.cursorKey().value_or(""));
        return at ? HeatmapView::tooltip(cellAt(heatmap, *at)) : QString();
    };
    const auto expectFocusOnTheCursor = [&] {
        // The day comes after the grid's own report, a turn later.
        nextTurns();
        const AccessibleFocusLog::Report focused = log.focusedIn(view);
        EXPECT_EQ(focused.first, cursorName());
        EXPECT_EQ(focused.second, QAccessible::ListItem);
    };

    const auto [before, after] = besideTheGrid(view);
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(heatmap.hasFocus());
    expectFocusOnTheCursor();
    EXPECT_TRUE(cursorName().contains(QStringLiteral(" words, "))) << cursorName().toStdString();

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&heatmap);
    ASSERT_NE(grid, nullptr);
    // A group, said by its name: a list would be counted aloud as "list with 1 item".
    EXPECT_EQ(grid->role(), QAccessible::Grouping);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Writing calendar"));
    ASSERT_EQ(grid->childCount(), 1);
    QAccessibleInterface* day = grid->child(0);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text(QAccessible::Name), cursorName());
    EXPECT_TRUE(day->state().focused);
    EXPECT_TRUE(day->state().selectable);
    EXPECT_EQ(day->parent(), grid);
    EXPECT_EQ(grid->indexOfChild(day), 0);

    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const QString was = cursorName();
        QTest::keyClick(&heatmap, key);
        ASSERT_NE(cursorName(), was);
        expectFocusOnTheCursor();
        EXPECT_EQ(grid->child(0)->text(QAccessible::Name), cursorName());
    }
    EXPECT_FALSE(grid->child(0)->state().selected);
    QTest::keyClick(&heatmap, Qt::Key_Return);
    nextTurns();
    EXPECT_TRUE(grid->child(0)->state().selected);
}

// The keys' cursor and the chosen day read apart at the cells' size, in both schemes: the
// cursor's ring is a band of 3 px or more around its cell, over the gap, standing 3:1 from the
// page; the chosen day's border lies inside its cell, with the page around it left bare.
TEST(CalendarScreen, TheCursorAndTheChosenDayReadApart) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    HeatmapView& heatmap = view.heatmap();
    const std::size_t weeks = heatmap.weeks().size();
    const Place chosen{weeks - 3, 3};
    for (const app::design::ColorScheme scheme :
         {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        nextTurns();
        click(view, cellAt(heatmap, chosen).id);
        tabTo(heatmap);
        ASSERT_TRUE(heatmap.hasFocus());
        QTest::keyClick(&heatmap, Qt::Key_Right);
        const std::optional<Place> cursor = place(heatmap, heatmap.cursorKey().value_or(""));
        ASSERT_TRUE(cursor);
        ASSERT_EQ(cursor->week, chosen.week + 1);
        const QImage picture = renderOpaque(heatmap);
        const QColor page = heatmap.palette().color(QPalette::Window);
        const QColor ring = app::design::focusRingColour(heatmap.palette());
        // The run of ring-coloured pixels leftwards from the pixel before `cell`'s leading
        // edge, on its middle row.
        const auto ringRun = [&](Place at) {
            const QRect cell = heatmap.cellRect(at.week, at.day);
            int run = 0;
            for (int x = cell.left() - 1; x >= cell.left() - 6; --x) {
                if (colourNear(picture.pixelColor(x, cell.center().y()), ring.redF(), ring.greenF(),
                               ring.blueF(), 1.0, 0.06)) {
                    ++run;
                } else if (run > 0) {
                    break;
                }
            }
            return run;
        };
        EXPECT_GE(ringRun(*cursor), 3) << "the cursor's ring is no wider than a border";
        const QRect cursorCell = heatmap.cellRect(cursor->week, cursor->day);
        EXPECT_GE(
            contrastRatio(picture.pixelColor(cursorCell.left() - 3, cursorCell.center().y()), page),
            3.0);
        // The chosen day: nothing around its cell, its border inside it.
        EXPECT_EQ(ringRun(chosen), 0);
        const QRect chosenCell = heatmap.cellRect(chosen.week, chosen.day);
        EXPECT_EQ(picture.pixelColor(chosenCell.left() - 2, chosenCell.center().y()), page);
        EXPECT_GE(contrastRatio(
                      picture.pixelColor(chosenCell.left(), chosenCell.center().y()),
                      Theme::heatmapColor(cellAt(heatmap, chosen).intensity, heatmap.palette())),
                  1.5)
            << "no border inside the chosen day";

        const QRect around = chosenCell.united(cursorCell).adjusted(-40, -40, 40, 40);
        const QString suffix = dark ? QStringLiteral("-dark") : QString();
        saveArtifact(picture.copy(around).scaled(around.size() * 4),
                     QStringLiteral("calendar-cursor-and-chosen-day") + suffix);
        saveArtifact(grab(view), QStringLiteral("calendar-cursor-and-chosen-day-page") + suffix);
    }
}

TEST(CalendarScreen, GridOpensAtItsRightEnd) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    const QScrollBar* bar = view.heatmapScroller().horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Where the scroll bar's thumb is drawn: its inked columns' first and last x, on its middle row.
std::pair<int, int> thumbInk(QScrollBar& bar) {
    const QImage picture = renderTransparent(bar);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (qAlpha(picture.pixel(x, picture.height() / 2)) > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The bar is the grid's: opened at the current week its thumb stands at the right end, and a
// step or a page back moves the grid at once, with the thumb.
TEST(CalendarScreen, ScrollBarMovesInStepWithTheGrid) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    QScrollBar& bar = *view.heatmapScroller().horizontalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    ASSERT_GT(bar.maximum(), 0);
    const auto inStep = [&] { EXPECT_EQ(view.heatmap().x(), -bar.value()); };
    inStep();
    const auto [openedFirst, openedLast] = thumbInk(bar);
    EXPECT_GT(openedFirst, 4);
    EXPECT_GE(openedLast, bar.width() - 4);

    const int before = view.heatmap().x();
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_GT(view.heatmap().x(), before);
    inStep();
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    inStep();
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view.heatmap().x(), 0);
    EXPECT_LE(thumbInk(bar).first, 4);
    EXPECT_LT(thumbInk(bar).second, openedLast);

    // New data redraws the grid where the writer left it.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int left = bar.value();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(bar.value(), left);
    inStep();
}

TEST(CalendarScreen, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    CalendarView view(ground.state());
    showScreen(view);
    click(view, ground.container().statistics()->calendar().dayKey(ground.ground().lastDay));
    // Light first, then dark on the open screen, as when the desktop switches its scheme.
    for (const app::design::ColorScheme scheme :
         {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const QString suffix =
            scheme == app::design::ColorScheme::dark ? QStringLiteral("-dark") : QString();
        SCOPED_TRACE(suffix.toStdString());
        ScopedApplicationScheme applied(scheme);
        nextTurns();
        // Back to the current week, as the screen opens.
        QScrollBar* bar = view.heatmapScroller().horizontalScrollBar();
        // The grid and its scroll bar follow the switch: empty days and the selection ring
        // are drawn from the palette.
        const QPalette expected = app::design::paletteFor(scheme);
        for (const QWidget* part :
             {static_cast<const QWidget*>(&view.heatmap()), static_cast<const QWidget*>(bar)}) {
            EXPECT_EQ(part->palette().color(QPalette::WindowText).name().toStdString(),
                      expected.color(QPalette::WindowText).name().toStdString());
        }
        bar->setValue(bar->maximum());
        EXPECT_FALSE(visibleNamed(view, QStringLiteral("daySessionRow")).isEmpty());
        saveArtifact(grab(view), QStringLiteral("screens-calendar") + suffix);
        // The grid's first weeks, with the weekday labels.
        bar->setValue(0);
        saveArtifact(renderTransparent(view.heatmap()),
                     QStringLiteral("screens-calendar-grid") + suffix);
    }
}

}  // namespace
}  // namespace lexmoor::testing
