#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/ColorScheme.h"
#include "design/Theme.h"
#include "screens/community/CommunityView.h"
#include "screens/community/LeaderboardCard.h"
#include "screens/community/LeaderboardModel.h"
#include "screens/profiles/CommunityProfileView.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::CommunityProfileView;
using app::screens::CommunityView;
using app::screens::LeaderboardCard;
using app::screens::LeaderboardModel;

// A writer on the public boards with these figures for this week.
void rank(StandInFixture& ground, const StandInFixture::Writer& writer, std::int64_t words,
          std::int64_t activeSeconds = 0) {
    ground.send(&writer, "PATCH", "/v1/me/profile",
                json::Value{{"leaderboard_visibility", "global"}});
    json::Value aggregates = json::Value::array();
    aggregates.push_back(json::Value{{"metric", "net_words"},
                                     {"period", "week"},
                                     {"period_start", "2025-03-10"},
                                     {"value", words}});
    aggregates.push_back(json::Value{{"metric", "active_seconds"},
                                     {"period", "week"},
                                     {"period_start", "2025-03-10"},
                                     {"value", activeSeconds}});
    ground.send(&writer, "POST", "/v1/statistics/aggregates",
                json::Value{{"aggregates", std::move(aggregates)}});
}

std::vector<std::string> boardRequests(const StandInFixture& ground) {
    std::vector<std::string> targets;
    for (const auto& request : ground.standIn().requests()) {
        targets.push_back(request.method + " " + request.target);
    }
    return targets;
}

void choose(LeaderboardCard& card, CommunityBoard board) {
    QComboBox& picker = card.boardPicker();
    const int index = picker.findData(static_cast<int>(board));
    picker.setCurrentIndex(index);
    Q_EMIT picker.activated(index);
}

QStringList rowTexts(const LeaderboardCard& card, const QString& name) {
    QStringList texts;
    for (QAbstractButton* row : card.onlineRows()) {
        texts.append(visibleTexts(*row, name).value(0));
    }
    return texts;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           60;
}

// Whether any drawn pixel of the widget has the colour.
bool draws(QWidget& widget, const QColor& colour) {
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

TEST(OnlineBoards, SixtyWritersAskForFiftyRowsAndShowTheStanding) {
    qtTestApplication();
    StandInFixture ground;
    for (int i = 1; i <= 60; ++i) {
        const std::string name = "writer" + std::to_string(i);
        const auto writer =
            ground.makeWriter(name + "@example.com", name, "Writer " + std::to_string(i));
        rank(ground, writer, i <= 11 ? 2000 - i * 10 : 1000 - i);
    }
    rank(ground, ground.ann(), 1234);
    ground.standIn().clearRequests();

    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();
    nextTurns();

    const auto requests = boardRequests(ground);
    EXPECT_NE(std::find(requests.begin(), requests.end(),
                        "GET /v1/leaderboards/net_words?period=week&limit=50"),
              requests.end());
    EXPECT_EQ(card.onlineRows().size(), 50);
    EXPECT_EQ(visibleTexts(card, QStringLiteral("standing")),
              QStringList{QStringLiteral("You're #12 with 1,234")});
    const auto rows = card.onlineRows();
    EXPECT_EQ(visibleNamed(*rows.at(11), QStringLiteral("youBadge")).size(), 1);
    EXPECT_TRUE(visibleNamed(*rows.at(10), QStringLiteral("youBadge")).isEmpty());

    // Ranks 1 to 3 in the accent colour, 4 on in the secondary colour.
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index + 1);
        QLabel* rankCell = visibleNamed<QLabel>(*rows.at(index), QStringLiteral("rank")).front();
        EXPECT_EQ(draws(*rankCell, app::design::Theme::accent()), index < 3);
    }
    saveArtifact(grab(card, {760, 900}), QStringLiteral("community-online-boards"));
}

TEST(OnlineBoards, ActiveTimeRowsAndStandingReadAsDurations) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 10, 3900);
    rank(ground, ground.ann(), 20, 3900);
    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();

    choose(card, CommunityBoard::activeWeek);
    ground.settle();
    nextTurns();
    EXPECT_EQ(rowTexts(card, QStringLiteral("value")), (QStringList{"1h 5m", "1h 5m"}));
    // Equal values share no rank: ann is first by name, and only her rank carries the badge.
    EXPECT_EQ(visibleTexts(card, QStringLiteral("standing")), QStringList{"You're #1 with 1h 5m"});
}

TEST(OnlineBoards, FriendsOnlyFollowsTheFollowedUsernamesWithoutARequest) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 300);
    rank(ground, ground.ann(), 100);
    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();
    nextTurns();
    ASSERT_EQ(card.onlineRows().size(), 2);

    ground.standIn().clearRequests();
    card.friendsOnly().setChecked(true);
    nextTurns();
    EXPECT_TRUE(ground.state().friendsOnlyLeaderboard());
    EXPECT_EQ(visibleTexts(card, QStringLiteral("emptyText")),
              QStringList{QString::fromUtf8(LeaderboardCard::kNoFriends)});

    // A follow from the profile sheet goes through the state, which adds the username.
    ground.state().setFollowing("bob", true);
    ground.settle();
    nextTurns();
    EXPECT_EQ(rowTexts(card, QStringLiteral("name")), QStringList{"Bob Stone"});
    for (const std::string& request : boardRequests(ground)) {
        EXPECT_EQ(request.find("/v1/leaderboards/"), std::string::npos) << request;
    }
}

TEST(OnlineBoards, TheFilterIsExactCaseSensitiveMembership) {
    std::vector<RemoteLeaderboardEntry> entries(3);
    entries[0].rank = 1;
    entries[0].username = "bob";
    entries[1].rank = 2;
    entries[1].username = "Bob";
    entries[2].rank = 3;
    const auto visible = LeaderboardModel::visibleEntries(entries, true, {"Bob"});
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible.front().rank, 2);
    EXPECT_EQ(LeaderboardModel::visibleEntries(entries, false, {}).size(), 3u);
}

TEST(OnlineBoards, AFailedBoardShowsTheErrorUntilAnotherBoardIsChosen) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 300);
    ground.standIn().failNext("GET", "/v1/leaderboards/net_words", 500);
    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();
    nextTurns();
    EXPECT_EQ(visibleTexts(card, QStringLiteral("error")),
              QStringList{QString::fromLatin1(LeaderboardModel::kFailure)});
    EXPECT_TRUE(visibleTexts(card, QStringLiteral("standing")).isEmpty());

    choose(card, CommunityBoard::sessionsWeek);
    EXPECT_TRUE(visibleTexts(card, QStringLiteral("error")).isEmpty());
    ground.settle();
    nextTurns();
    EXPECT_TRUE(visibleTexts(card, QStringLiteral("error")).isEmpty());
}

// A superseded load writes nothing: the words board's late rows never show under the active
// time board's formatter.
TEST(OnlineBoards, ALateReplyOfAnEarlierBoardWritesNothing) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 5000, 3900);
    auto held = ground.standIn().holdNext("GET", "/v1/leaderboards/net_words");
    LeaderboardCard card(ground.state());
    showScreen(card);
    ASSERT_TRUE(held->waitUntilArrived());

    choose(card, CommunityBoard::activeWeek);
    ASSERT_TRUE(ground.waitUntil([&] { return !card.onlineModel().isLoading(); }));
    nextTurns();
    EXPECT_EQ(rowTexts(card, QStringLiteral("value")), QStringList{"1h 5m"});

    held->release();
    ground.settle();
    nextTurns();
    EXPECT_EQ(card.onlineModel().board(), CommunityBoard::activeWeek);
    EXPECT_EQ(rowTexts(card, QStringLiteral("value")), QStringList{"1h 5m"});
}

TEST(OnlineBoards, ChangingTheBoardSendsOnlyTheBoardRequests) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 300);
    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();
    ground.standIn().clearRequests();

    choose(card, CommunityBoard::wordsMonth);
    ground.settle();
    EXPECT_EQ(boardRequests(ground),
              (std::vector<std::string>{"GET /v1/leaderboards/net_words?period=month&limit=50",
                                        "GET /v1/leaderboards/net_words/me?period=month"}));
}

TEST(OnlineBoards, SignedOutTheCardShowsTheLocalBoardsAndAsksNothing) {
    qtTestApplication();
    StandInFixture ground;
    ground.state().signOutAccount();
    ground.settle();
    ground.standIn().clearRequests();

    LeaderboardCard card(ground.state());
    showScreen(card);
    ground.settle();
    nextTurns();
    EXPECT_TRUE(card.localBoards().isVisibleTo(&card));
    EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("onlineBoards"))->isVisibleTo(&card));
    for (const std::string& request : boardRequests(ground)) {
        EXPECT_EQ(request.find("/v1/leaderboards/"), std::string::npos) << request;
    }
}

// In the hub a row opens the writer's profile as a sheet over it, with the board on show, the
// writer's own value on it and the row's value; the sheet goes when it closes.
TEST(OnlineBoards, AHubRowOpensTheProfileSheetWithTheBoardAndBothValues) {
    qtTestApplication();
    StandInFixture ground;
    rank(ground, ground.bob(), 10, 3900);
    rank(ground, ground.ann(), 20, 1800);
    CommunityView hub(ground.state());
    showScreen(hub);
    ground.settle();
    nextTurns();
    auto* card = hub.findChild<LeaderboardCard*>();
    ASSERT_NE(card, nullptr);
    choose(*card, CommunityBoard::activeWeek);
    ground.settle();
    nextTurns();
    ASSERT_EQ(rowTexts(*card, QStringLiteral("name")), (QStringList{"Bob Stone", "Ann Reader"}));
    EXPECT_EQ(hub.findChild<CommunityProfileView*>(), nullptr);

    QAbstractButton* bobRow = card->onlineRows().front();
    EXPECT_EQ(bobRow->objectName(), QStringLiteral("onlineRow"));
    EXPECT_EQ(bobRow->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(bobRow, Qt::LeftButton);
    QTest::mouseClick(bobRow, Qt::LeftButton);
    const auto sheets = hub.findChildren<CommunityProfileView*>();
    ASSERT_EQ(sheets.size(), 1);
    CommunityProfileView* sheet = sheets.front();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->username(), "bob");
    ground.settle();
    nextTurns();
    ASSERT_EQ(sheet->phase(), CommunityProfileView::Phase::content);
    EXPECT_EQ(visibleTexts(*sheet, QStringLiteral("headToHeadYourValue")), QStringList{"30m"});
    EXPECT_EQ(visibleTexts(*sheet, QStringLiteral("headToHeadTheirValue")), QStringList{"1h 5m"});
    saveArtifact(sheet->grab().toImage(), QStringLiteral("community-board-profile-sheet"));

    sheet->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hub.findChild<CommunityProfileView*>(), nullptr);
}

// The card grabbed as it lies in the hub: glass on the window's colour.
QImage onWindow(LeaderboardCard& card) {
    const QImage shot = grab(card, {760, card.sizeHint().height()});
    QImage picture(shot.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QApplication::palette().color(QPalette::Window));
    QPainter(&picture).drawImage(0, 0, shot);
    return picture;
}

// Pictures of the rows, the error and the signed-out card, in light and dark; the application
// palette is set before the card is made, as at launch.
TEST(OnlineBoards, PicturesInLightAndDark) {
    qtTestApplication();
    StandInFixture ground;
    const auto carol = ground.makeWriter("carol@example.com", "carol", "Carol King");
    rank(ground, ground.bob(), 300);
    rank(ground, ground.ann(), 200);
    rank(ground, carol, 100);
    rank(ground, ground.makeWriter("dan@example.com", "dan", "Dan Ode"), 50);
    const auto schemes = {app::design::ColorScheme::light, app::design::ColorScheme::dark};
    const auto suffix = [](app::design::ColorScheme scheme) {
        return scheme == app::design::ColorScheme::dark ? QStringLiteral("-dark") : QString();
    };
    for (const auto scheme : schemes) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        {
            LeaderboardCard card(ground.state());
            showScreen(card);
            ground.settle();
            nextTurns();
            ASSERT_EQ(card.onlineRows().size(), 4);
            saveArtifact(onWindow(card), QStringLiteral("community-online-rows") + suffix(scheme));
        }
        ground.standIn().failNext("GET", "/v1/leaderboards/net_words", 500);
        LeaderboardCard card(ground.state());
        showScreen(card);
        ground.settle();
        nextTurns();
        ASSERT_EQ(visibleTexts(card, QStringLiteral("error")).size(), 1);
        saveArtifact(onWindow(card), QStringLiteral("community-online-error") + suffix(scheme));
    }
    ground.state().signOutAccount();
    ground.settle();
    for (const auto scheme : schemes) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        LeaderboardCard card(ground.state());
        showScreen(card);
        ground.settle();
        nextTurns();
        ASSERT_TRUE(card.localBoards().isVisibleTo(&card));
        saveArtifact(onWindow(card),
                     QStringLiteral("community-boards-signed-out") + suffix(scheme));
    }
    QApplication::setPalette(app::design::lightPalette());
}

}  // namespace
}  // namespace lexmoor::testing
