#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "community/JSONFileSocialBackend.h"
#include "community/SampleCommunity.h"
#include "community/SocialService.h"
#include "design/BrandButton.h"
#include "design/ColorScheme.h"
#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "screens/community/FollowedWritersCard.h"
#include "screens/community/LeaderboardCard.h"
#include "screens/community/LeaderboardPieces.h"
#include "screens/community/LocalBoardView.h"
#include "services/AppContainer.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::CapsuleBadge;
using app::screens::FollowedWritersCard;
using app::screens::LocalBoardView;

std::filesystem::path communityFile(const ScreenFixture& ground) {
    return *ground.container().social()->storageURL();
}

// The user's own published profile: sample-4's figures, but 500 words fewer this month, a
// streak of 1 and 45 minutes of writing.
CommunityProfile ownProfile(const ScreenFixture& ground) {
    CommunityProfile own = SampleCommunity::profiles(ground.clock().now()).at(3);
    own.id = std::string(SocialService::currentUserID);
    own.displayName = "Ann Reader";
    own.isCurrentUser = true;
    own.isSample = false;
    own.stats.wordsThisMonth -= 500;
    own.stats.currentStreak = 1;
    own.stats.activeSeconds = 2700;
    return own;
}

void writeCommunity(const ScreenFixture& ground, std::vector<CommunityProfile> profiles) {
    CommunityData data = CommunityData::empty(ground.clock().now());
    data.profiles = std::move(profiles);
    JSONFileSocialBackend(communityFile(ground), ground.container().dateProvider()).save(data);
}

void showSamples(ScreenFixture& ground) {
    ground.state().changeSettings(
        [](UserSettings& settings) { settings.showSampleCommunity = true; });
}

// The hub's wiring: a follow on either card makes both read the file again.
void wire(LocalBoardView& board, FollowedWritersCard& following) {
    QObject::connect(&board.model(), &app::screens::LocalBoardModel::localCommunityChanged,
                     &board.model(), &app::screens::ScreenModel::requestLoad);
    QObject::connect(&board.model(), &app::screens::LocalBoardModel::localCommunityChanged,
                     &following, &FollowedWritersCard::reload);
    QObject::connect(&following, &FollowedWritersCard::localCommunityChanged, &following,
                     &FollowedWritersCard::reload);
    QObject::connect(&following, &FollowedWritersCard::localCommunityChanged, &board.model(),
                     &app::screens::ScreenModel::requestLoad);
}

QStringList rowNames(const QWidget& root) {
    QStringList names;
    for (QWidget* row : visibleNamed(root, QStringLiteral("localRow"))) {
        names.append(visibleTexts(*row, QStringLiteral("name")).value(0));
    }
    return names;
}

app::design::BrandButton* followButtonOf(const QWidget& row) {
    const auto buttons =
        visibleNamed<app::design::BrandButton>(row, QStringLiteral("followButton"));
    return buttons.isEmpty() ? nullptr : buttons.front();
}

TEST(LocalBoards, SamplesAloneAreFourSampleRowsEachWithFollow) {
    qtTestApplication();
    ScreenFixture ground;
    showSamples(ground);
    LocalBoardView view(ground.state());
    showScreen(view);

    const auto rows = visibleNamed(view, QStringLiteral("localRow"));
    ASSERT_EQ(rows.size(), 4);
    for (QWidget* row : rows) {
        SCOPED_TRACE(visibleTexts(*row, QStringLiteral("name")).value(0).toStdString());
        EXPECT_EQ(visibleNamed<CapsuleBadge>(*row, QStringLiteral("sampleBadge")).size(), 1);
        EXPECT_TRUE(visibleNamed(*row, QStringLiteral("youBadge")).isEmpty());
        ASSERT_NE(followButtonOf(*row), nullptr);
        EXPECT_EQ(followButtonOf(*row)->text(), QStringLiteral("Follow"));
        EXPECT_TRUE(followButtonOf(*row)->isProminent());
    }
    saveArtifact(grab(view, {640, 420}), QStringLiteral("community-local-samples"));
}

TEST(LocalBoards, WithoutSamplesOrSharingTheBoardIsEmptyWhateverTheKind) {
    qtTestApplication();
    ScreenFixture ground;
    LocalBoardView view(ground.state());
    showScreen(view);
    for (const auto& entry : EnumTable<LeaderboardKind>::entries) {
        SCOPED_TRACE(entry.raw);
        view.model().setKind(entry.value);
        nextTurns();
        EXPECT_EQ(visibleTexts(view, QStringLiteral("emptyText")),
                  QStringList{QString::fromLatin1(LocalBoardView::kEmptyText)});
    }
}

TEST(LocalBoards, TheOwnRowComesFirstAmongEqualValuesAndCannotBeFollowed) {
    qtTestApplication();
    ScreenFixture ground;
    writeCommunity(ground, {ownProfile(ground)});
    showSamples(ground);
    LocalBoardView view(ground.state());
    showScreen(view);

    // Ann and M. Castellan both wrote 2,050 words this week.
    EXPECT_EQ(rowNames(view), (QStringList{"R. Lindqvist", "A. Marlowe", "J. Okonkwo", "Ann Reader",
                                           "M. Castellan"}));
    const auto rows = visibleNamed(view, QStringLiteral("localRow"));
    QWidget* own = rows.at(3);
    EXPECT_EQ(visibleNamed(*own, QStringLiteral("youBadge")).size(), 1);
    EXPECT_TRUE(visibleNamed(*own, QStringLiteral("sampleBadge")).isEmpty());
    EXPECT_EQ(followButtonOf(*own), nullptr);
    EXPECT_EQ(visibleTexts(*own, QStringLiteral("value")), QStringList{"2,050"});
    saveArtifact(grab(view, {640, 480}), QStringLiteral("community-local-sharing"));
}

TEST(LocalBoards, ValuesAreWrittenByTheBoardsKind) {
    qtTestApplication();
    ScreenFixture ground;
    writeCommunity(ground, {ownProfile(ground)});
    LocalBoardView view(ground.state());
    showScreen(view);

    const struct {
        LeaderboardKind kind;
        QString value;
    } cases[] = {
        {LeaderboardKind::currentStreak, "1 day"},
        {LeaderboardKind::activeTime, "45m"},
        {LeaderboardKind::longestStreak, "22 days"},
        {LeaderboardKind::allTimeWords, "96,120"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(leaderboardkind::title(item.kind)));
        view.model().setKind(item.kind);
        nextTurns();
        EXPECT_EQ(visibleTexts(view, QStringLiteral("value")), QStringList{item.value});
    }
}

TEST(LocalBoards, FollowingASampleTurnsItsButtonAndAddsAComparisonCard) {
    qtTestApplication();
    ScreenFixture ground;
    writeCommunity(ground, {ownProfile(ground)});
    showSamples(ground);
    LocalBoardView board(ground.state());
    FollowedWritersCard following(ground.state());
    wire(board, following);
    showScreen(board);
    showScreen(following);
    EXPECT_EQ(visibleTexts(following, QStringLiteral("emptyText")),
              QStringList{QString::fromLatin1(FollowedWritersCard::kEmptyText)});

    QWidget* castellan = visibleNamed(board, QStringLiteral("localRow")).at(4);
    followButtonOf(*castellan)->click();
    nextTurns();

    castellan = visibleNamed(board, QStringLiteral("localRow")).at(4);
    ASSERT_NE(followButtonOf(*castellan), nullptr);
    EXPECT_EQ(followButtonOf(*castellan)->text(), QStringLiteral("Following"));
    EXPECT_FALSE(followButtonOf(*castellan)->isProminent());

    const auto cards = visibleNamed(following, QStringLiteral("comparisonCard"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(visibleTexts(*cards.front(), QStringLiteral("name")), QStringList{"M. Castellan"});
    const auto lines = visibleNamed(*cards.front(), QStringLiteral("comparisonLine"));
    ASSERT_EQ(lines.size(), 8);
    const auto deltaOf = [&](int line) {
        return visibleNamed<QLabel>(*lines.at(line), QStringLiteral("delta")).front();
    };
    EXPECT_EQ(visibleTexts(*lines.at(0), QStringLiteral("label")), QStringList{"Words this week"});
    EXPECT_EQ(deltaOf(0)->text(), QStringLiteral("+0"));
    EXPECT_EQ(deltaOf(0)->palette().color(QPalette::WindowText), QColor(0x34, 0xC7, 0x59));
    EXPECT_EQ(visibleTexts(*lines.at(1), QStringLiteral("label")), QStringList{"Words this month"});
    EXPECT_EQ(deltaOf(1)->text(), QStringLiteral("\u2212"
                                                 "500"));
    EXPECT_EQ(deltaOf(1)->palette().color(QPalette::WindowText), QColor(0xFF, 0x95, 0x00));
    saveArtifact(grab(following, {720, 520}), QStringLiteral("community-followed-writers"));

    // "Following" on the card lets the writer go again: the card leaves, the row says Follow.
    visibleNamed<app::design::BrandButton>(*cards.front(), QStringLiteral("followButton"))
        .front()
        ->click();
    nextTurns();
    EXPECT_TRUE(visibleNamed(following, QStringLiteral("comparisonCard")).isEmpty());
    castellan = visibleNamed(board, QStringLiteral("localRow")).at(4);
    EXPECT_EQ(followButtonOf(*castellan)->text(), QStringLiteral("Follow"));
}

// Every Follow looks alike: a screen reader hears the word the face shows and which writer it is
// for, and that a press on "Following" lets the writer go.
TEST(LocalBoards, EachFollowSaysWhatAPressDoesToWhichWriter) {
    qtTestApplication();
    ScreenFixture ground;
    writeCommunity(ground, {ownProfile(ground)});
    showSamples(ground);
    LocalBoardView board(ground.state());
    FollowedWritersCard following(ground.state());
    wire(board, following);
    showScreen(board);
    showScreen(following);
    followButtonOf(*visibleNamed(board, QStringLiteral("localRow")).at(4))->click();
    nextTurns();

    // Face and name of each follow button under `root`, in its order.
    const auto heard = [](const QWidget& root) {
        QStringList said;
        for (auto* button :
             visibleNamed<app::design::BrandButton>(root, QStringLiteral("followButton"))) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
            said << button->text() + QStringLiteral(": ") +
                        (spoken->role() != QAccessible::Button ? QStringLiteral("(no button)")
                         : spoken->text(QAccessible::Description).isEmpty()
                             ? spoken->text(QAccessible::Name)
                             : spoken->text(QAccessible::Name) + QStringLiteral(" (") +
                                   spoken->text(QAccessible::Description) + QLatin1Char(')'));
        }
        return said;
    };
    const struct {
        const char* place;
        const QWidget& root;
        QStringList said;
    } places[] = {
        {"the board's rows",
         board,
         {"Follow: Follow R. Lindqvist", "Follow: Follow A. Marlowe", "Follow: Follow J. Okonkwo",
          "Following: Following M. Castellan (Press to unfollow)"}},
        {"the followed writer's card",
         following,
         {"Following: Following M. Castellan (Press to unfollow)"}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        EXPECT_EQ(heard(place.root), place.said);
    }
}

TEST(LocalBoards, AnUnreadableFileShowsTheEmptyBoardAndKeepsItsBytes) {
    qtTestApplication();
    ScreenFixture ground;
    const std::filesystem::path file = communityFile(ground);
    std::filesystem::create_directories(file.parent_path());
    const std::string garbage = "{\"profiles\": [oops";
    std::ofstream(file, std::ios::binary) << garbage;

    LocalBoardView board(ground.state());
    FollowedWritersCard following(ground.state());
    showScreen(board);
    showScreen(following);

    EXPECT_EQ(visibleTexts(board, QStringLiteral("emptyText")),
              QStringList{QString::fromLatin1(LocalBoardView::kEmptyText)});
    EXPECT_EQ(visibleTexts(following, QStringLiteral("emptyText")),
              QStringList{QString::fromLatin1(FollowedWritersCard::kEmptyText)});
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// Painting and hovering draw prepared rows: no read of the file (each read also reads the
// settings, so no statement means no read) and no load. A follow reloads each card once.
TEST(LocalBoards, PaintingReadsNothingAndAFollowReloadsOnce) {
    qtTestApplication();
    ScreenFixture ground;
    writeCommunity(ground, {ownProfile(ground)});
    showSamples(ground);
    LocalBoardView board(ground.state());
    FollowedWritersCard following(ground.state());
    wire(board, following);
    showScreen(board);
    showScreen(following);
    const auto boardLoads = board.model().loadCount();
    const auto followingLoads = following.model().loadCount();

    ground.database().mark();
    QWidget* row = visibleNamed(board, QStringLiteral("localRow")).front();
    for (int paint = 0; paint < 10; ++paint) {
        board.repaint();
        following.repaint();
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), row->mapToGlobal(QPointF(20, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &move);
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(board.model().loadCount(), boardLoads);
    EXPECT_EQ(following.model().loadCount(), followingLoads);

    followButtonOf(*visibleNamed(board, QStringLiteral("localRow")).front())->click();
    nextTurns();
    EXPECT_EQ(board.model().loadCount(), boardLoads + 1);
    EXPECT_EQ(following.model().loadCount(), followingLoads + 1);
}

// Pictures of the signed-out boards, every kind, and of the followed writers, in light and
// dark: the application palette is set before the widgets are made, as at launch.
TEST(LocalBoards, PicturesOfEveryKindInLightAndDark) {
    qtTestApplication();
    ScreenFixture ground;
    // Signed out the card shows the local boards; the signed-out container has its own file.
    ground.state().signOutAccount();
    ground.settle();
    CommunityProfile own = ownProfile(ground);
    PublicIdentity identity;
    identity.title = "The Night Owl";
    own.identity = identity;
    writeCommunity(ground, {own});
    showSamples(ground);
    ground.container().social()->follow(SampleCommunity::profiles(ground.clock().now()).at(3).id);
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        const QString suffix =
            scheme == app::design::ColorScheme::dark ? QStringLiteral("-dark") : QString();
        {
            app::screens::LeaderboardCard card(ground.state());
            showScreen(card);
            LocalBoardView& board = card.localBoards();
            ASSERT_TRUE(board.isVisibleTo(&card));
            // One picture with the card once per kind, one under the other.
            std::vector<QImage> shots;
            for (const auto& entry : EnumTable<LeaderboardKind>::entries) {
                board.picker().setCurrentIndex(
                    board.picker().findData(static_cast<int>(entry.value)));
                board.model().setKind(entry.value);
                nextTurns();
                shots.push_back(grab(card, {640, card.sizeHint().height()}));
            }
            int height = 0;
            for (const QImage& shot : shots) {
                height += shot.height();
            }
            QImage sheet(640, height, QImage::Format_ARGB32_Premultiplied);
            // The cards are glass: in the hub they lie on the window's colour.
            sheet.fill(QApplication::palette().color(QPalette::Window));
            QPainter painter(&sheet);
            int top = 0;
            for (const QImage& shot : shots) {
                painter.drawImage(0, top, shot);
                top += shot.height();
            }
            painter.end();
            saveArtifact(sheet, QStringLiteral("community-local-kinds") + suffix);
        }
        {
            FollowedWritersCard following(ground.state());
            showScreen(following);
            const QImage shot = grab(following, {720, following.sizeHint().height()});
            QImage onWindow(shot.size(), QImage::Format_ARGB32_Premultiplied);
            onWindow.fill(QApplication::palette().color(QPalette::Window));
            QPainter(&onWindow).drawImage(0, 0, shot);
            saveArtifact(onWindow, QStringLiteral("community-followed-writers-card") + suffix);
        }
    }
    QApplication::setPalette(app::design::lightPalette());
}

}  // namespace
}  // namespace lexmoor::testing
