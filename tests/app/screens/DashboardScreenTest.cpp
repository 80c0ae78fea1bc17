#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "charts/DailyTrendCharts.h"
#include "design/DateRangeMenu.h"
#include "design/Format.h"
#include "design/ProgressRing.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "fakes/RecordingDatabase.h"
#include "model/DurationFormatter.h"
#include "screens/daily/DashboardModel.h"
#include "screens/daily/DashboardView.h"
#include "services/DataManagementService.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::testing {
namespace {

using app::design::DateRangeOption;
using app::screens::DashboardView;

QString text(const QWidget& root, const char* name) {
    const QStringList texts = visibleTexts(root, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.front();
}

bool shows(const QWidget& root, const char* name) {
    return !visibleNamed(root, QString::fromLatin1(name)).isEmpty();
}

// A stat card's caption title, value and note.
QStringList statCard(const DashboardView& view, int index) {
    auto* card = static_cast<app::design::StatCard*>(
        visibleNamed(view, QStringLiteral("statCard")).at(index));
    QStringList texts;
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    texts.append(card->value().text());
    return texts;
}

void setRange(DashboardView& view, DateRangeOption range) {
    Q_EMIT view.rangeMenu().rangeChosen(range);
    nextTurns();
}

TEST(DashboardScreen, GreetingFollowsTheHour) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        int hour;
        int minute;
        const char* greeting;
    };
    for (const Case& row : {Case{4, 59, "Late night writing"}, Case{5, 0, "Good morning"},
                            Case{12, 0, "Good afternoon"}, Case{17, 0, "Good evening"},
                            Case{22, 0, "Late night writing"}}) {
        SCOPED_TRACE(row.greeting);
        ground.clock().set(ground.local(2025, 3, 12, row.hour, row.minute));
        DashboardView view(ground.state());
        showScreen(view);
        EXPECT_EQ(text(view, "pageTitle"), QString::fromLatin1(row.greeting));
        EXPECT_EQ(text(view, "pageSubtitle"), QStringLiteral("Wednesday, March 12, 2025"));
    }
    EXPECT_EQ(app::screens::greeting(11), "Good morning");
    EXPECT_EQ(app::screens::greeting(16), "Good afternoon");
    EXPECT_EQ(app::screens::greeting(21), "Good evening");
}

TEST(DashboardScreen, StatCardsShowTheServicesFigures) {
    qtTestApplication();
    ScreenFixture ground;
    DashboardView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Dashboard"));
    EXPECT_EQ(statCard(view, 0).front(), QStringLiteral("TODAY'S WORDS"));

    setRange(view, DateRangeOption::lastMonth);
    StatisticsService& statistics = *ground.container().statistics();
    const PeriodStatistics month =
        statistics.periodStatistics(ground.local(2025, 2, 1), ground.local(2025, 3, 1));
    const StreakStatistics streak = statistics.streakStatistics();
    using app::design::Format;
    const QString plain = QString::number(month.sessions);
    EXPECT_EQ(statCard(view, 0),
              (QStringList{QStringLiteral("NET WORDS"), QStringLiteral("Net manuscript change"),
                           Format::int_(month.netWords)}));
    EXPECT_EQ(
        statCard(view, 1),
        (QStringList{QStringLiteral("ACTIVE TIME"), plain + QStringLiteral(" sessions"),
                     QString::fromStdString(DurationFormatter::short_(month.activeSeconds))}));
    EXPECT_EQ(statCard(view, 2),
              (QStringList{QStringLiteral("WRITING DAYS"),
                           QStringLiteral("of %1 scheduled").arg(month.scheduledDays),
                           QString::number(month.writingDays)}));
    EXPECT_EQ(statCard(view, 3),
              (QStringList{QStringLiteral("CURRENT STREAK"),
                           QStringLiteral("Longest %1").arg(streak.longestStreak),
                           QStringLiteral("%1 days").arg(streak.currentStreak)}));
}

TEST(DashboardScreen, OneOfEachTakesTheSingularAndNoScheduleShowsOne) {
    qtTestApplication();
    ScreenFixture ground;
    ground.container().dataManagement()->deleteSessionHistory();
    UserSettings settings = ground.container().settings();
    for (WritingSchedule& day : settings.writingSchedule) {
        day.enabled = false;
    }
    ASSERT_FALSE(ground.container().saveSettings(settings).has_value());
    ground.container().sessions()->addManualSession(ground.ground().alpha,
                                                    ground.local(2025, 3, 11, 8, 0), 300, 1'200,
                                                    SessionType::drafting, std::nullopt);
    ground.state().refresh();
    ground.settle();

    DashboardView view(ground.state());
    showScreen(view);
    setRange(view, DateRangeOption::yesterday);
    EXPECT_EQ(statCard(view, 0).front(), QStringLiteral("NET WORDS"));
    EXPECT_EQ(statCard(view, 1).at(1), QStringLiteral("1 session"));
    EXPECT_EQ(statCard(view, 2).at(1), QStringLiteral("of 1 scheduled"));
    EXPECT_EQ(statCard(view, 3).last(), QStringLiteral("1 day"));
}

TEST(DashboardScreen, SingleDaysShowTheTimelineLongerRangesTheTrend) {
    qtTestApplication();
    ScreenFixture ground;
    // Taken out at seven this morning: that hour hangs below the axis.
    ground.container().sessions()->addManualSession(std::nullopt, ground.local(2025, 3, 12, 7, 0),
                                                    -400, 600, SessionType::editing, std::nullopt);
    ground.state().refresh();
    DashboardView view(ground.state());
    showScreen(view);
    for (const DateRangeOption range : {DateRangeOption::today, DateRangeOption::yesterday}) {
        SCOPED_TRACE(static_cast<int>(range));
        setRange(view, range);
        EXPECT_TRUE(shows(view, "timelineCard"));
        EXPECT_FALSE(shows(view, "rollingAverageCard"));
        auto* chart = view.findChildren<app::screens::TimelineChart*>().last();
        ASSERT_EQ(chart->hours().size(), 24u);
        QStringList marks;
        for (const auto& label : chart->xLabels()) {
            marks.append(label.text);
        }
        EXPECT_EQ(marks, (QStringList{"12AM", "6AM", "12PM", "6PM", "11PM"}));
    }
    setRange(view, DateRangeOption::today);
    auto* today = view.findChildren<app::screens::TimelineChart*>().last();
    ASSERT_LT(today->hours()[7].netWords, 0);
    const auto bar = today->yPosition(
        app::charts::PlotValue::number(static_cast<double>(today->hours()[7].netWords)));
    const auto zero = today->yPosition(app::charts::PlotValue::number(0));
    ASSERT_TRUE(bar && zero);
    EXPECT_GT(*bar, *zero) << "a negative hour is drawn below the zero line";

    setRange(view, DateRangeOption::thisWeek);
    EXPECT_FALSE(shows(view, "timelineCard"));
    EXPECT_TRUE(shows(view, "rollingAverageCard"));
    EXPECT_EQ(view.model().data().trend.size(), 7u);
}

TEST(DashboardScreen, AllTimeTrendIsTheLastNinetyDaysAndWidensOnceTheFirstDayIsKnown) {
    qtTestApplication();
    ScreenFixture ground;
    DashboardView view(ground.state());
    view.model().setRange(DateRangeOption::allTime);
    QSignalSpy loads(&view.model(), &app::screens::ScreenModel::loaded);
    QSignalSpy earliest(&view.model(), &app::screens::DashboardModel::earliestDataDateLoaded);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 900);
    view.show();
    // The first picture: all time from today, until the first day is read.
    ASSERT_EQ(loads.count(), 1);
    const CalendarContext calendar = ground.container().statistics()->calendar();
    const Date today = calendar.startOfDay(ground.clock().now());
    EXPECT_EQ(view.model().data().rangeStats.startDate, today);
    nextTurns();
    EXPECT_EQ(earliest.count(), 1);
    EXPECT_EQ(loads.count(), 2);
    EXPECT_EQ(view.model().data().rangeStats.startDate,
              calendar.startOfDay(*ground.container().statistics()->firstDataDate()));
    EXPECT_LT(view.model().data().rangeStats.startDate, today);

    const std::vector<DailyStatistics>& trend = view.model().data().trend;
    ASSERT_EQ(trend.size(), 90u);
    EXPECT_EQ(trend.back().date, today);
    EXPECT_EQ(trend.front().date, calendar.addingDays(-89, today));
    auto* chart = view.findChild<app::charts::RollingAverageChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->days().size(), 90u);

    // Never read again, whatever changes.
    ground.state().refresh();
    view.hide();
    view.show();
    nextTurns();
    EXPECT_EQ(earliest.count(), 1);
}

TEST(DashboardScreen, VitalityTexts) {
    WriterTitle title;
    title.symbol = "sunrise";
    title.name = "Dawnlit Marathoner";
    title.epithet = "Long, deep sessions.";
    using Level = FlameState::Level;
    struct Case {
        const char* name;
        std::optional<WriterTitle> title;
        FlameState flame;
        app::screens::VitalityText expected;
    };
    const Case cases[] = {
        {"embers, no title",
         std::nullopt,
         FlameState{.intensity = 0.1, .level = Level::embers},
         {"flame.fill", "Embers", "The fire's low. A few words will stoke it.", "Embers", false}},
        {"steady",
         std::nullopt,
         FlameState{.intensity = 0.5, .level = Level::steady},
         {"flame.fill", "Steady", "Steady progress today.", "Steady", false}},
        {"blazing",
         std::nullopt,
         FlameState{.intensity = 0.9, .level = Level::blazing},
         {"flame.fill", "Blazing", "On fire today.", "Blazing", false}},
        {"writing",
         std::nullopt,
         FlameState{.intensity = 0.5, .level = Level::steady, .isActive = true},
         {"flame.fill", "Steady", "Keep going.", "Writing now", true}},
        {"goal reached while writing",
         std::nullopt,
         FlameState{.intensity = 0.9,
                    .level = Level::blazing,
                    .isActive = true,
                    .goalFraction = 1,
                    .goalReached = true},
         {"flame.fill", "Blazing", "Goal reached — the ember's blazing.", "Writing now", true}},
        {"with a title",
         title,
         FlameState{.intensity = 0.1, .level = Level::embers, .goalReached = true},
         {"sunrise", "Dawnlit Marathoner", "Long, deep sessions.", "Embers", false}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const app::screens::VitalityText got = app::screens::vitalityText(row.title, row.flame);
        EXPECT_EQ(got.symbol, row.expected.symbol);
        EXPECT_EQ(got.name, row.expected.name);
        EXPECT_EQ(got.line, row.expected.line);
        EXPECT_EQ(got.status, row.expected.status);
        EXPECT_EQ(got.statusIsLive, row.expected.statusIsLive);
    }
}

TEST(DashboardScreen, TheGoalLineNeedsADailyWordsGoal) {
    qtTestApplication();
    ScreenFixture ground;
    DashboardView view(ground.state());
    showScreen(view);
    ASSERT_TRUE(shows(view, "vitalityGoal"));
    EXPECT_EQ(text(view, "vitalityGoalCaption"),
              app::design::Format::int_(ground.state().tracking().snapshot().todayNetWords) +
                  QStringLiteral(" of 500 words today"));

    // Only weekly, monthly and project goals left: no line.
    ground.container().goals()->delete_(ground.ground().goalsByPeriod.front());
    ground.state().refresh();
    nextTurns();
    EXPECT_FALSE(shows(view, "vitalityGoal"));
}

TEST(DashboardScreen, CurrentProjectCard) {
    qtTestApplication();
    ScreenFixture ground;
    ProjectService& projects = *ground.container().projects();
    const Date soon = ground.local(2025, 4, 30);
    const std::string overTarget =
        projects.createProject("Over", ProjectType::novel, std::nullopt, 1'000, 1'500, soon, false)
            .id;
    const std::string far =
        projects.createProject("Far", ProjectType::novel, std::nullopt, 900'000, 0, soon, false).id;
    struct Case {
        const char* name;
        std::optional<std::string> project;
        bool ring;
        double fraction;
        bool target;
        std::optional<bool> onTrack;  // none: no words/day line
    };
    const Case cases[] = {
        {"none", std::nullopt, false, 0, false, std::nullopt},
        {"no target", ground.ground().gamma, true, 0, false, std::nullopt},
        {"150 %, plan complete", overTarget, true, 1, true, std::nullopt},
        {"on track", ground.ground().alpha, true, -1, true, true},
        {"behind", far, true, 0, true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ground.state().setCurrentProject(row.project);
        ground.settle();
        DashboardView view(ground.state());
        showScreen(view);
        EXPECT_EQ(shows(view, "noProject"), !row.project.has_value());
        if (!row.project) {
            EXPECT_EQ(text(view, "noProject"), QStringLiteral("No current project selected."));
            continue;
        }
        auto* ring = view.findChild<app::design::ProgressRing*>(QStringLiteral("projectRing"));
        ASSERT_NE(ring, nullptr);
        if (row.fraction >= 0) {
            EXPECT_EQ(ring->fraction(), row.fraction);
        }
        EXPECT_EQ(shows(view, "projectTarget"), row.target);
        EXPECT_EQ(shows(view, "projectPace"), row.onTrack.has_value());
        if (row.onTrack) {
            EXPECT_EQ(visibleNamed(view, QStringLiteral("projectPace"))
                          .front()
                          ->property("onTrack")
                          .toBool(),
                      *row.onTrack);
        }
    }
}

TEST(DashboardScreen, SevenSessionsShowSixRows) {
    qtTestApplication();
    ScreenFixture ground;
    SessionService& sessions = *ground.container().sessions();
    // The ground's special sessions moved to this morning, before the open one.
    const auto moveToToday = [&](const std::string& id, int minute, bool dropProject) {
        Session session = *sessions.session(id);
        const double length = session.endedAt ? *session.endedAt - session.startedAt : 0;
        session.startedAt = ground.local(2025, 3, 12, 8, minute);
        session.endedAt = session.startedAt + length;
        session.activeRanges.clear();
        session.focusRanges.clear();
        if (dropProject) {
            session.projectID.reset();
        }
        sessions.updateSession(session);
    };
    moveToToday(ground.ground().timeOnlySessions.front(), 0, false);
    moveToToday(ground.ground().zeroNetSession, 10, false);
    moveToToday(ground.ground().negativeSession, 20, true);
    ground.state().refresh();

    DashboardView view(ground.state());
    showScreen(view);
    const QStringList nets = visibleTexts(view, QStringLiteral("sessionNet"));
    ASSERT_EQ(nets.size(), 6);
    EXPECT_EQ(nets.mid(1, 3), (QStringList{"-1,234", "+0", "—"}));
    EXPECT_EQ(visibleTexts(view, QStringLiteral("sessionProject")).at(1),
              QStringLiteral("Unassigned"));
    const std::vector<Session> newest = sessions.recentSessions(6);
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(visibleTexts(view, QStringLiteral("sessionWhen")).at(index),
                  app::design::Format::shortDay(newest[static_cast<std::size_t>(index)].startedAt) +
                      QStringLiteral(" · ") +
                      app::design::Format::time(newest[static_cast<std::size_t>(index)].startedAt));
    }
    EXPECT_EQ(visibleNamed(view, QStringLiteral("sessionDivider")).size(), 5);
    QWidget* card = visibleNamed(view, QStringLiteral("recentSessionsCard")).front();
    const QList<QWidget*> rows = visibleNamed(*card, QStringLiteral("sessionRow"));
    const QList<QWidget*> dividers = visibleNamed(*card, QStringLiteral("sessionDivider"));
    EXPECT_GT(rows.last()->y(), dividers.last()->y()) << "no divider after the last row";

    QTest::mouseClick(view.findChild<QWidget*>(QStringLiteral("viewAllSessions")), Qt::LeftButton);
    EXPECT_EQ(ground.state().selectedSection(), app::SidebarSection::sessions);
}

TEST(DashboardScreen, LiveChangesCostNoStatementAndLoadsDoNotGrowWithHistory) {
    qtTestApplication();
    ScreenFixture ground;
    DashboardView view(ground.state());
    view.model().setRange(DateRangeOption::allTime);
    showScreen(view);
    const std::uint64_t loads = view.model().loadCount();

    ground.database().mark();
    ground.state().flame().setState(
        FlameState{.intensity = 0.8, .level = FlameState::Level::blazing, .isActive = true});
    Q_EMIT ground.state().writerTitleChanged();
    TrackingSnapshot snapshot = ground.state().tracking().snapshot();
    snapshot.todayNetWords += 5;
    ground.state().tracking().setSnapshot(snapshot);
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(view.model().loadCount(), loads);
    EXPECT_EQ(text(view, "vitalityStatus"), QStringLiteral("Writing now"));

    ground.state().refresh();
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);

    const auto loadCost = [&] {
        ground.database().mark();
        view.model().requestLoad();
        nextTurns();
        return ground.database().statementsSinceMark();
    };
    const std::size_t before = loadCost();
    SessionService& sessions = *ground.container().sessions();
    for (int index = 0; index < 1'000; ++index) {
        sessions.addManualSession(
            index % 2 == 0 ? std::optional(ground.ground().alpha) : std::nullopt,
            ground.local(2025, 1, 1 + index % 28, 6, index % 50), 10 + index, 60,
            SessionType::drafting, std::nullopt);
    }
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(loadCost(), before);
}

TEST(DashboardScreen, Pictures) {
    qtTestApplication();
    ScreenFixture ground;
    {
        DashboardView view(ground.state());
        showScreen(view);
        saveArtifact(grab(view), QStringLiteral("screens-dashboard-today"));
        saveArtifact(grab(view, QSize(1280, 2000)), QStringLiteral("screens-dashboard-today-page"));
    }
    {
        DashboardView view(ground.state());
        view.model().setRange(DateRangeOption::allTime);
        view.rangeMenu().setRange(DateRangeOption::allTime);
        showScreen(view);
        saveArtifact(grab(view), QStringLiteral("screens-dashboard-alltime"));
        saveArtifact(grab(view, QSize(1280, 2000)),
                     QStringLiteral("screens-dashboard-alltime-page"));
    }
}

}  // namespace
}  // namespace lexmoor::testing
