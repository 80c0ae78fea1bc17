#include <gtest/gtest.h>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ManualAnimationDriver.h"
#include "app/support/ScreenFixture.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingDatabase.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::testing {
namespace {

QDate localDay(const ScreenFixture& ground, Date date) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970()),
                                         QTimeZone(ground.options().timeZone.c_str()))
        .date();
}

double dayLength(const ScreenFixture& ground, QDate day) {
    const QDate next = day.addDays(1);
    return ground.local(next.year(), next.month(), next.day()) -
           ground.local(day.year(), day.month(), day.day());
}

TEST(ScreenFixture, WritesAcrossEveryClockChangeInEachZone) {
    struct Case {
        const char* zone;
        const char* locale;
        int clockChanges;  // from January 2023 to yesterday
    };
    for (const Case& row :
         {Case{"America/New_York", "en_US", 5}, Case{"Europe/Berlin", "de_DE", 4}}) {
        SCOPED_TRACE(row.zone);
        const QLocale localeBefore;
        {
            ScreenFixture ground({.timeZone = row.zone, .locale = row.locale});
            EXPECT_EQ(QLocale().name(), QString::fromLatin1(row.locale));
            EXPECT_EQ(localDay(ground, ground.clock().now()), QDate(2025, 3, 12));
            EXPECT_EQ(ground.clock().now(), ground.local(2025, 3, 12, 9, 30));

            SessionService& sessions = *ground.container().sessions();
            for (const auto& [id, length] :
                 {std::pair{ground.ground().springForwardSession, 82'800.0},
                  std::pair{ground.ground().fallBackSession, 90'000.0}}) {
                const std::optional<Session> session = sessions.session(id);
                ASSERT_TRUE(session.has_value());
                EXPECT_EQ(dayLength(ground, localDay(ground, session->startedAt)), length);
                EXPECT_EQ(session->activeSeconds, 3 * 3'600.0);
            }

            // Every day the clocks changed, in both directions and every year, has writing.
            StatisticsService& statistics = *ground.container().statistics();
            int changes = 0;
            for (const DailyStatistics& day :
                 statistics.dailyStatistics(ground.ground().firstDay, ground.ground().lastDay)) {
                if (dayLength(ground, localDay(ground, day.date)) != 86'400) {
                    SCOPED_TRACE(day.dayKey);
                    ++changes;
                    EXPECT_GE(day.netWords, 1'500);
                }
            }
            EXPECT_EQ(changes, row.clockChanges);
        }
        EXPECT_EQ(QLocale(), localeBefore);
    }
}

TEST(ScreenFixture, OneSessionIsOpenSinceTenPastNine) {
    ScreenFixture ground;
    std::vector<Session> open;
    for (const Session& session : ground.container().sessions()->allSessions()) {
        if (session.isOpen()) {
            open.push_back(session);
        }
    }
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, ground.ground().openSession);
    EXPECT_EQ(open[0].startedAt, ground.local(2025, 3, 12, 9, 10));
    EXPECT_EQ(open[0].projectID, ground.ground().alpha);
    EXPECT_TRUE(ground.container().trackingEngine()->snapshot().isSessionOpen());
}

TEST(ScreenFixture, NamedRowsHoldWhatTheirNamesSay) {
    ScreenFixture ground;
    const ScreenGround& named = ground.ground();
    SessionService& sessions = *ground.container().sessions();

    struct Case {
        const char* name;
        std::string id;
        std::function<void(const Session&)> check;
    };
    const std::vector<Case> cases = {
        {"net 0", named.zeroNetSession,
         [](const Session& s) {
             EXPECT_EQ(s.netWordChange, 0);
             EXPECT_TRUE(s.startingWordCount.has_value());
         }},
        {"net -1,234", named.negativeSession,
         [](const Session& s) { EXPECT_EQ(s.netWordChange, -1'234); }},
        {"no active time", named.zeroActiveSession,
         [](const Session& s) {
             EXPECT_EQ(s.activeSeconds, 0);
             EXPECT_EQ(s.netWordChange, 300);
         }},
        {"across midnight", named.acrossMidnightSession,
         [&](const Session& s) {
             ASSERT_TRUE(s.endedAt);
             EXPECT_EQ(localDay(ground, *s.endedAt), localDay(ground, s.startedAt).addDays(1));
         }},
        {"time only, Gamma", named.timeOnlySessions.at(0),
         [](const Session& s) {
             EXPECT_FALSE(s.netWordChange.has_value());
             EXPECT_GT(s.activeSeconds, 0);
         }},
        {"time only, current project", named.timeOnlySessions.at(1),
         [](const Session& s) {
             EXPECT_FALSE(s.netWordChange.has_value());
             EXPECT_FALSE(s.startingWordCount.has_value());
         }},
        {"characters", named.characterSession,
         [&](const Session& s) {
             ASSERT_TRUE(s.endedAt);
             EXPECT_EQ(s.netWordChange, 300);
             std::vector<std::optional<std::int64_t>> characters;
             for (const WordCountSnapshot& snapshot :
                  sessions.wordCountSnapshots(s.startedAt, *s.endedAt + 1)) {
                 characters.push_back(snapshot.characterCount);
             }
             EXPECT_NE(std::find(characters.begin(), characters.end(), 59'800), characters.end());
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<Session> session = sessions.session(row.id);
        ASSERT_TRUE(session.has_value());
        row.check(*session);
    }

    ProjectService& projects = *ground.container().projects();
    const std::optional<Project> alpha = projects.project(named.alpha);
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->targetWordCount && alpha->deadline);
    EXPECT_EQ(ground.state().currentProject()->id, named.alpha);
    EXPECT_TRUE(projects.project(named.beta)->archivedAt.has_value());
    const std::optional<Project> gamma = projects.project(named.gamma);
    EXPECT_EQ(gamma->status, ProjectStatus::complete);
    EXPECT_FALSE(gamma->targetWordCount.has_value());

    std::vector<double> targets;
    for (const Milestone& milestone : projects.milestonesForProject(named.alpha)) {
        targets.push_back(milestone.targetValue.value_or(-1));
    }
    EXPECT_EQ(targets, (std::vector<double>{2'500.75, 25'000}));

    std::set<AssociationRule::RuleType> types;
    for (const AssociationRule& rule : projects.rulesForProject(named.alpha)) {
        types.insert(rule.type);
    }
    EXPECT_EQ(types.size(), 4u);

    std::set<GoalPeriod> periods;
    for (const Goal& goal : ground.container().goals()->allGoals()) {
        if (goal.id == named.orphanedGoal) {
            EXPECT_EQ(goal.period, GoalPeriod::project);
            EXPECT_FALSE(goal.projectID.has_value());
        } else if (goal.id == named.disabledGoal) {
            EXPECT_FALSE(goal.enabled);
        } else {
            EXPECT_TRUE(goal.enabled);
            periods.insert(goal.period);
        }
    }
    EXPECT_EQ(periods.size(), 5u);
}

TEST(ScreenFixture, ASecondLifetimeReadRunsNoStatementUntilAWrite) {
    ScreenFixture ground;
    StatisticsService& statistics = *ground.container().statistics();
    const LifetimeStatistics first = statistics.lifetimeStatistics();
    EXPECT_GT(first.totalSessions, 500);

    ground.database().mark();
    const LifetimeStatistics second = statistics.lifetimeStatistics();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(second.lifetimeNetWords, first.lifetimeNetWords);

    ground.container().sessions()->addManualSession(std::nullopt, ground.local(2025, 3, 11, 18, 0),
                                                    77, 600, SessionType::drafting, std::nullopt);
    ground.database().mark();
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, first.lifetimeNetWords + 77);
    EXPECT_GT(ground.database().statementsSinceMark(), 0u);
}

// Paints a square in its middle and nothing else.
class SquareWidget final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(width() / 2 - 10, height() / 2 - 10, 20, 20), Qt::red);
    }
};

TEST(ScreenGrab, ReachesTheArtifactsFolderAndKeepsAlphaWhenAsked) {
    qtTestApplication();
    SquareWidget widget;
    const QImage grabbed = grab(widget);
    EXPECT_EQ(grabbed.size(), QSize(1280, 900));
    EXPECT_EQ(qAlpha(grabbed.pixel(0, 0)), 255);  // the window background is filled

    const QString path = saveArtifact(grabbed, QStringLiteral("screen-ground-grab"));
    EXPECT_TRUE(path.startsWith(artifactsFolder()));
    EXPECT_EQ(QImage(path).size(), QSize(1280, 900));

    const QImage probe = renderTransparent(widget, QSize(100, 40));
    EXPECT_EQ(probe.size(), QSize(100, 40));
    EXPECT_EQ(qAlpha(probe.pixel(0, 0)), 0);
    EXPECT_EQ(probe.pixel(50, 20), qRgb(255, 0, 0));
}

TEST(ManualAnimationDriver, MovesAnAnimationOnlyByTheTimeGiven) {
    // Twice: a driver installed after another one and time passed before the start must not
    // leak into the animation.
    for (int install = 0; install < 2; ++install) {
        SCOPED_TRACE(install);
        ManualAnimationDriver driver;
        driver.advance(100);
        QVariantAnimation animation;
        animation.setStartValue(0.0);
        animation.setEndValue(1'000.0);
        animation.setDuration(1'000);
        animation.start();

        driver.advance(250);
        EXPECT_EQ(animation.currentTime(), 250);
        EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 250.0);
        driver.advance(0);
        EXPECT_EQ(animation.currentTime(), 250);
        driver.advance(749);
        EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
        driver.advance(1);
        EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
        EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 1'000.0);
    }
}

}  // namespace
}  // namespace lexmoor::testing
