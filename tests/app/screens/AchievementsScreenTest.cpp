#include <gtest/gtest.h>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "screens/ScreenPieces.h"
#include "screens/review/AchievementsModel.h"
#include "screens/review/AchievementsView.h"
#include "services/DataManagementService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::AchievementsView;

// No history at all: sessions, aggregates and the completed project gone, through the services.
void clearHistory(ScreenFixture& ground) {
    ground.container().dataManagement()->deleteSessionHistory();
    ground.container().dataManagement()->deleteProject(ground.ground().gamma);
    ground.settle();
}

QWidget* cardFor(const AchievementsView& view, const char* id) {
    for (QWidget* card : visibleNamed(view, QStringLiteral("achievementCard"))) {
        if (card->property("achievementID").toString() == QLatin1String(id)) {
            return card;
        }
    }
    return nullptr;
}

QString cardText(const QWidget& card, const char* name) {
    const QStringList texts = visibleTexts(card, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.front();
}

QString headerSubtitle(const AchievementsView& view) {
    const QWidget* header = view.findChild<QWidget*>(QStringLiteral("achievementsHeader"));
    for (const QLabel* label : header->findChildren<QLabel*>()) {
        if (label->text().endsWith(QStringLiteral(" unlocked"))) {
            return label->text();
        }
    }
    return {};
}

TEST(AchievementsScreen, SyncedSprintsCountOnlyFromOne) {
    struct Case {
        std::optional<std::int64_t> stored;
        std::int64_t asked;
    };
    for (const Case& row :
         {Case{std::nullopt, 0}, Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{7, 7}}) {
        EXPECT_EQ(app::screens::syncedSprintCount(row.stored), row.asked);
    }
}

TEST(AchievementsScreen, NothingWrittenNothingUnlocked) {
    qtTestApplication();
    ScreenFixture ground;
    clearHistory(ground);
    UserSettings settings = ground.container().settings();
    settings.completedBuddySprints = -1;
    ASSERT_FALSE(ground.container().saveSettings(settings).has_value());
    ground.state().refresh();

    AchievementsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Achievements"));
    EXPECT_EQ(headerSubtitle(view), QStringLiteral("0 of 9 unlocked"));
    EXPECT_EQ(view.model().data().syncedSprints, 0);
    EXPECT_EQ(visibleNamed(view, QStringLiteral("achievementCard")).size(), 9);
    EXPECT_TRUE(visibleNamed(view, QStringLiteral("achievementSeal")).isEmpty());
    const QWidget* sprint = cardFor(view, "buddySprint");
    ASSERT_NE(sprint, nullptr);
    EXPECT_EQ(cardText(*sprint, "achievementPercent"), QStringLiteral("0%"));
    EXPECT_EQ(cardText(*sprint, "achievementPalette"), QString());
    EXPECT_EQ(cardText(*cardFor(view, "first1k"), "achievementPalette"),
              QStringLiteral("Unlocks the Rose card color"));
    EXPECT_EQ(cardText(*cardFor(view, "1m"), "achievementPalette"),
              QStringLiteral("Unlocks the Gold card color"));
    saveArtifact(grab(view), QStringLiteral("screens-achievements-empty"));
}

TEST(AchievementsScreen, ProgressIsClampedToTheThreshold) {
    struct Case {
        std::int64_t words;
        const char* tenThousandPercent;
        double tenThousandBar;
        bool tenThousandUnlocked;
        const char* progress;  // grouped in the interface's locale
    };
    for (const Case& row : {Case{12'000, "100%", 1.0, true, "12,000 / 10,000 words"},
                            Case{-500, "0%", 0.0, false, "-500 / 10,000 words"}}) {
        SCOPED_TRACE(row.words);
        qtTestApplication();
        ScreenFixture ground;
        clearHistory(ground);
        ground.container().sessions()->addManualSession(std::nullopt,
                                                        ground.local(2025, 3, 11, 10, 0), row.words,
                                                        3'600, SessionType::drafting, std::nullopt);
        ground.state().refresh();

        AchievementsView view(ground.state());
        showScreen(view);
        QWidget* card = cardFor(view, "10k");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(cardText(*card, "achievementTitle"), QStringLiteral("10,000 words"));
        EXPECT_EQ(cardText(*card, "achievementPercent"), QLatin1String(row.tenThousandPercent));
        EXPECT_EQ(cardText(*card, "achievementProgress"), QLatin1String(row.progress));
        EXPECT_EQ(card->findChild<app::screens::ProgressLine*>()->drawnFraction(),
                  row.tenThousandBar);
        EXPECT_EQ(card->property("unlocked").toBool(), row.tenThousandUnlocked);
        EXPECT_EQ(cardText(*card, "achievementRemaining").isEmpty(), row.tenThousandUnlocked);
        EXPECT_EQ(card->graphicsEffect() == nullptr, row.tenThousandUnlocked);
    }
}

// Seven-digit progress in the narrowest cards stays whole, clear of the percentage and inside
// the card's margin.
TEST(AchievementsScreen, SevenDigitProgressFitsTheNarrowestCard) {
    qtTestApplication();
    ScreenFixture ground;
    clearHistory(ground);
    ground.container().sessions()->addManualSession(std::nullopt, ground.local(2025, 3, 11, 10, 0),
                                                    541'628, 3'600, SessionType::drafting,
                                                    std::nullopt);
    ground.state().refresh();
    AchievementsView view(ground.state());
    for (const int width : {1280, 1000, 800}) {
        SCOPED_TRACE(width);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(width, 900);
        view.show();
        nextTurns();
        QWidget* card = cardFor(view, "1m");
        ASSERT_NE(card, nullptr);
        auto* amounts = card->findChild<QLabel*>(QStringLiteral("achievementProgress"));
        auto* percent = card->findChild<QLabel*>(QStringLiteral("achievementPercent"));
        ASSERT_EQ(amounts->text(), QStringLiteral("541,628 / 1,000,000 words"));
        const QRect needed = amounts->fontMetrics().boundingRect(
            QRect(0, 0, amounts->width(), 10'000), Qt::TextWordWrap, amounts->text());
        EXPECT_LE(needed.width(), amounts->width());
        EXPECT_LE(needed.height(), amounts->height());
        EXPECT_LE(amounts->geometry().right(), percent->geometry().left());
        EXPECT_LE(percent->geometry().right(), card->width() - 20);
    }
    saveArtifact(grab(view, {800, 900}), QStringLiteral("screens-achievements-seven-digits"));
}

// A locked card is its own opaque drawing laid over the page at 75 %.
TEST(AchievementsScreen, ALockedCardIsDrawnAtThreeQuarters) {
    qtTestApplication();
    ScreenFixture ground;
    clearHistory(ground);
    AchievementsView view(ground.state());
    const QImage page = grab(view);
    QWidget* card = cardFor(view, "first1k");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->graphicsEffect(), nullptr);
    const QRect where(card->mapTo(&view, QPoint(0, 0)), card->size());

    // The same card without its fade, over the same background.
    card->graphicsEffect()->setEnabled(false);
    const QImage opaque = grab(view);
    card->graphicsEffect()->setEnabled(true);
    const QColor background = view.palette().color(QPalette::Window);

    const QLabel* title = card->findChild<QLabel*>(QStringLiteral("achievementTitle"));
    const QPoint origin = title->mapTo(&view, QPoint(0, 0));
    int probed = 0;
    for (int y = origin.y(); y < origin.y() + title->height(); ++y) {
        for (int x = origin.x(); x < origin.x() + title->width(); ++x) {
            const QColor drawn = opaque.pixelColor(x, y);
            if (qGray(drawn.rgb()) > 80) {
                continue;  // only the dark ink of the title's letters
            }
            ++probed;
            const QColor faded = page.pixelColor(x, y);
            // Over the page: 0.75 × the card's drawing + 0.25 × what lies under it.
            const QColor under = background;
            EXPECT_NEAR(faded.red(), 0.75 * drawn.red() + 0.25 * under.red(), 8) << x << "," << y;
            EXPECT_NEAR(faded.green(), 0.75 * drawn.green() + 0.25 * under.green(), 8);
            if (probed > 40) {
                break;
            }
        }
        if (probed > 40) {
            break;
        }
    }
    EXPECT_GT(probed, 0);
    EXPECT_TRUE(where.isValid());
}

TEST(AchievementsScreen, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    AchievementsView view(ground.state());
    saveArtifact(grab(view), QStringLiteral("screens-achievements"));
}

}  // namespace
}  // namespace lexmoor::testing
