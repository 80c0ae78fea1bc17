// The community hub's frame, bell, challenges and duos over the service as a script.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "app/community/CommunityScriptedHub.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "platform/Waiting.h"
#include "screens/ScreenPieces.h"
#include "screens/community/ChallengesCard.h"
#include "screens/community/CommunityModel.h"
#include "screens/community/CommunityView.h"
#include "screens/community/DuoCard.h"
#include "screens/community/PlainRowButton.h"

namespace lexmoor::testing {
namespace {

using app::screens::CommunityView;

const char* const kUnreadInbox =
    R"({"unread":3,"notifications":[)"
    R"({"id":"n1","kind":"cheer","message":"Bob cheered","read":false,"created_at":"2025-03-12T09:00:00Z"}]})";

std::string challengesJSON(const std::string& items) {
    return R"({"challenges":[)" + items + "]}";
}

std::string boardJSON(int rows) {
    std::string result = "[";
    for (int rank = 1; rank <= rows; ++rank) {
        result += std::string(rank > 1 ? "," : "") + R"({"rank":)" + std::to_string(rank) +
                  (rank == 2 ? "" : R"(,"username":"w)" + std::to_string(rank) + "\"") +
                  R"(,"display_name":"Writer )" + std::to_string(rank) + R"(","value":)" +
                  std::to_string(10'000 - rank * 100) + "}";
    }
    return result + "]";
}

struct Hub {
    explicit Hub(std::optional<std::string> user = "acct-1") : scripted(std::move(user)) {}
    CommunityView& show() {
        scripted.start();
        view = std::make_unique<CommunityView>(scripted.state());
        showScreen(*view);
        scripted.settle();
        nextTurns();
        return *view;
    }
    CommunityScriptedHub scripted;
    std::unique_ptr<CommunityView> view;
};

TEST(CommunityHub, TheFrameFollowsTheStateAndKeepsSlots) {
    Hub hub;
    hub.scripted.service.answer(
        "GET", "/v1/community/global-goal",
        HTTPResponse{200, R"({"total_words":1234567,"current_milestone":2000000,)"
                          R"("user_words":1234,"user_share_percent":0.25,"progress":0.617})"});
    CommunityView& view = hub.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Community"));
    EXPECT_TRUE(view.togetherCard()->isVisible());
    EXPECT_EQ(visibleTexts(view, QStringLiteral("togetherShare")),
              QStringList{QStringLiteral("Your share: 1,234 words · 0.25% of this goal")});
    EXPECT_LE(view.findChild<QWidget*>(QStringLiteral("communityColumn"))->width(),
              CommunityView::kColumnWidth);
    // The boards' and the followed writers' places, filled by their cards.
    ASSERT_NE(view.leaderboardsSlot(), nullptr);
    ASSERT_NE(view.followingSlot(), nullptr);
    EXPECT_TRUE(view.leaderboardsSlot()->isVisible());
    EXPECT_NE(view.challengesCard(), nullptr);
    EXPECT_NE(view.duoCard(), nullptr);
    saveLightAndDark(view, QStringLiteral("community-hub-signed-in"));
}

TEST(CommunityHub, ProfileThenNotificationsThenTheGoal) {
    Hub hub;
    auto gate = hub.scripted.service.gate("/v1/notifications");
    app::AppState& state = hub.scripted.harness.make();
    state.start();
    hub.scripted.settle();
    ASSERT_TRUE(state.accountState().isSignedIn());
    CommunityView view(state);
    showScreen(view);
    // Runs the replies that come in, never waiting for the held one.
    const auto deadline = std::chrono::steady_clock::now() + kGenerousTimeout;
    while (gate->held() == 0 && std::chrono::steady_clock::now() < deadline) {
        pump(hub.scripted.harness);
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
    ASSERT_EQ(gate->held(), 1);
    for (int turn = 0; turn < 20; ++turn) {
        pump(hub.scripted.harness);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(hub.scripted.sent("/v1/community/global-goal").empty())
        << "no goal request while the notifications reply is held";
    gate->release();
    hub.scripted.settle();
    EXPECT_EQ(hub.scripted.sent("/v1/community/global-goal").size(), 1u);
}

TEST(CommunityHub, TheBellMarksReadWhetherOrNotAnythingIsUnread) {
    for (const bool unread : {true, false}) {
        SCOPED_TRACE(unread);
        Hub hub;
        hub.scripted.service.answer(
            "GET", "/v1/notifications",
            HTTPResponse{200, unread ? kUnreadInbox : R"({"unread":0,"notifications":[]})"});
        hub.scripted.service.answer("POST", "/v1/notifications/read",
                                    HTTPResponse{200, R"({"unread":0})"});
        CommunityView& view = hub.show();
        QToolButton* bell = view.bell();
        ASSERT_NE(bell, nullptr);
        EXPECT_EQ(bell->text(), QStringLiteral("Notifications"));
        EXPECT_EQ(bell->property("symbol").toString(),
                  unread ? QStringLiteral("bell.badge") : QStringLiteral("bell"));

        // A service that marked everything read says so on the sheet's own load too.
        hub.scripted.service.answer("GET", "/v1/notifications",
                                    HTTPResponse{200, R"({"unread":0,"notifications":[]})"});
        bell->click();
        hub.scripted.settle();
        ASSERT_NE(view.notificationsSheet(), nullptr);
        EXPECT_TRUE(view.notificationsSheet()->isVisible());
        EXPECT_EQ(hub.scripted.sent("/v1/notifications/read"),
                  std::vector<std::string>{"POST /v1/notifications/read"});
        EXPECT_EQ(bell->property("symbol").toString(), QStringLiteral("bell"));
        if (unread) {
            saveArtifact(view.notificationsSheet()->grab().toImage(),
                         QStringLiteral("community-notifications-from-bell"));
        }
        view.notificationsSheet()->reject();
        hub.scripted.settle();
        EXPECT_FALSE(view.model().showingNotifications());
    }
}

TEST(CommunityHub, SignedOutNeitherChallengesNorDuos) {
    Hub hub(std::nullopt);
    CommunityView& view = hub.show();
    EXPECT_FALSE(hub.scripted.state().accountState().isSignedIn());
    EXPECT_EQ(view.challengesCard(), nullptr);
    EXPECT_EQ(view.duoCard(), nullptr);
    EXPECT_TRUE(hub.scripted.sent("/v1/challenges").empty());
    EXPECT_TRUE(hub.scripted.sent("/v1/duos").empty());
    EXPECT_TRUE(view.sharingCard()->isVisible());
    saveLightAndDark(view, QStringLiteral("community-hub-signed-out"));
}

TEST(CommunityChallenges, RowsAsTheServiceSendsThem) {
    Hub hub;
    hub.scripted.service.answer(
        "GET", "/v1/challenges",
        HTTPResponse{
            200,
            challengesJSON(
                R"({"id":"open","title":"<b>Spring</b> sprint","description":"",)"
                R"("target":5000,"participant_count":0,"joined":false,"your_value":0,"board":)" +
                boardJSON(3) +
                R"(},{"id":"mine","title":"March","description":"Write daily",)"
                R"("target":5000,"participant_count":1,"joined":true,"your_value":6250,"board":)" +
                boardJSON(7) + "}")});
    CommunityView& view = hub.show();
    auto* card = view.challengesCard();
    ASSERT_NE(card, nullptr);
    const auto rows = visibleNamed(*card, QStringLiteral("challengeRow"));
    ASSERT_EQ(rows.size(), 2);
    const QWidget& open = *rows[0];
    const QWidget& mine = *rows[1];
    EXPECT_EQ(visibleTexts(open, QStringLiteral("challengeTitle")),
              QStringList{QStringLiteral("<b>Spring</b> sprint")});
    EXPECT_TRUE(visibleNamed(open, QStringLiteral("challengeProgress")).isEmpty());
    EXPECT_TRUE(visibleNamed(open, QStringLiteral("challengeBoardRow")).isEmpty());
    EXPECT_EQ(visibleTexts(open, QStringLiteral("challengeParticipants")),
              QStringList{QStringLiteral("0 writers joined")});

    EXPECT_EQ(visibleNamed(mine, QStringLiteral("challengeBoardRow")).size(), 5);
    EXPECT_EQ(visibleTexts(mine, QStringLiteral("challengeCaption")),
              QStringList{QStringLiteral("6,250 of 5,000 words")});
    EXPECT_EQ(visibleTexts(mine, QStringLiteral("challengeCompleteText")),
              QStringList{QStringLiteral("Complete")});
    EXPECT_EQ(visibleTexts(mine, QStringLiteral("challengeParticipants")),
              QStringList{QStringLiteral("1 writer joined")});
    const auto* bar = mine.findChild<app::screens::ProgressLine*>("challengeProgress");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->drawnFraction(), 1.0);

    // The row without a user name (rank 2) cannot be pressed; another opens its writer.
    const auto boardRows =
        visibleNamed<app::screens::PlainRowButton>(mine, QStringLiteral("challengeBoardRow"));
    EXPECT_FALSE(boardRows[1]->isEnabled());
    EXPECT_EQ(boardRows[1]->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(boardRows[0]->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(boardRows[1], Qt::LeftButton);
    EXPECT_EQ(hub.scripted.state().viewedAuthorUsername(), std::nullopt);
    QTest::mouseClick(boardRows[2], Qt::LeftButton, {},
                      QPoint(boardRows[2]->width() / 2, boardRows[2]->height() / 2));
    EXPECT_EQ(hub.scripted.state().viewedAuthorUsername(), std::optional<std::string>("w3"));
    saveLightAndDark(view, QStringLiteral("community-challenges"), {1280, 1400});
}

TEST(CommunityChallenges, NoneSaysSoAndJoinSendsThenReloads) {
    Hub hub;
    CommunityView& view = hub.show();
    EXPECT_EQ(visibleTexts(*view.challengesCard(), QStringLiteral("challengesEmpty")),
              QStringList{QStringLiteral("No active challenges right now.")});

    hub.scripted.service.answer(
        "GET", "/v1/challenges",
        HTTPResponse{200, challengesJSON(R"({"id":"c1","title":"March","participant_count":3,)"
                                         R"("joined":false,"your_value":0})")});
    hub.scripted.state().refreshChallenges();
    hub.scripted.settle();
    nextTurns();
    const auto joins =
        visibleNamed<QAbstractButton>(*view.challengesCard(), QStringLiteral("challengeJoin"));
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins[0]->text(), QStringLiteral("Join"));
    // Every card's button reads "Join": a screen reader hears which challenge it joins.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(joins[0])->text(QAccessible::Name),
              QStringLiteral("Join challenge March"));
    const std::size_t before = hub.scripted.sent("/v1/challenges").size();
    joins[0]->click();
    hub.scripted.settle();
    const auto sent = hub.scripted.sent("/v1/challenges");
    EXPECT_EQ(
        std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
        (std::vector<std::string>{"POST /v1/challenges/c1/join", "GET /v1/challenges"}));
}

TEST(CommunityDuos, InvitationsAndActiveDuosAsTheServiceSendsThem) {
    Hub hub;
    hub.scripted.service.answer(
        "GET", "/v1/duos",
        HTTPResponse{
            200,
            R"({"duos":[)"
            R"({"id":"sent","role":"requester","status":"invited","partner_username":"cy"},)"
            R"({"id":"in","role":"partner","status":"invited"},)"
            R"({"id":"gone","role":"partner","status":"declined","partner_username":"dee"},)"
            R"({"id":"live","role":"requester","status":"active","target":15000,)"
            R"("partner_username":"bob","partner_display_name":"Bob","partner_writer_title":"Night Owl",)"
            R"("your_week_words":4300,"partner_week_words":5500},)"
            R"({"id":"zero","role":"partner","status":"active","target":0,)"
            R"("partner_display_name":"<i>Zed</i>","your_week_words":10,"partner_week_words":5}]})"});
    CommunityView& view = hub.show();
    auto* card = view.duoCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(visibleTexts(*card, QStringLiteral("duoInvitationText")),
              QStringList{QStringLiteral("your duo invited you to a duo")});
    EXPECT_EQ(visibleTexts(*card, QStringLiteral("duoTitle")),
              (QStringList{QStringLiteral("Duo with Bob"), QStringLiteral("Duo with <i>Zed</i>")}));
    EXPECT_EQ(visibleTexts(*card, QStringLiteral("duoCaption")).value(0),
              QStringLiteral("9,800 of 15,000 words this week · you 4,300 · Bob 5,500"));
    const auto bars =
        visibleNamed<app::screens::ProgressLine>(*card, QStringLiteral("duoProgress"));
    ASSERT_EQ(bars.size(), 2);
    EXPECT_NEAR(bars[0]->drawnFraction(), 9'800.0 / 15'000.0, 1e-12);
    EXPECT_EQ(bars[1]->drawnFraction(), 0.0) << "a target of 0 draws an empty bar";
    saveLightAndDark(view, QStringLiteral("community-duos"), {1280, 1400});

    // Accept and End go to the service, then the list reloads.
    const std::size_t before = hub.scripted.sent("/v1/duos").size();
    visibleNamed<QAbstractButton>(*card, QStringLiteral("duoAccept")).front()->click();
    hub.scripted.settle();
    visibleNamed<QAbstractButton>(*card, QStringLiteral("duoEnd")).front()->click();
    hub.scripted.settle();
    const auto sent = hub.scripted.sent("/v1/duos");
    EXPECT_EQ(
        std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
        (std::vector<std::string>{"POST /v1/duos/in/accept", "GET /v1/duos",
                                  "POST /v1/duos/live/end", "GET /v1/duos"}));
}

// The card is a panel named by its title, which a screen reader says as Tab enters it at the
// friend's name; every row's buttons name the writer they answer, as the row shows the name.
TEST(CommunityDuos, TheCardAndEachRowsButtonsSayWhatTheyActOn) {
    Hub hub;
    hub.scripted.service.answer(
        "GET", "/v1/duos",
        HTTPResponse{200,
                     R"({"duos":[)"
                     R"({"id":"in1","role":"partner","status":"invited","partner_username":"ann"},)"
                     R"({"id":"in2","role":"partner","status":"invited","partner_username":"bea",)"
                     R"("partner_display_name":"Bea & <b>Co</b>"},)"
                     R"({"id":"in3","role":"partner","status":"invited"},)"
                     R"({"id":"live","role":"requester","status":"active","target":100,)"
                     R"("partner_username":"bob","your_week_words":1,"partner_week_words":2}]})"});
    CommunityView& view = hub.show();
    auto* card = view.duoCard();
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::Grouping);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("Accountability duo"));

    const struct {
        const char* button;
        QStringList names;
    } rows[] = {
        {"duoAccept",
         {QStringLiteral("Accept duo with ann"), QStringLiteral("Accept duo with Bea & <b>Co</b>"),
          QStringLiteral("Accept duo invitation")}},
        {"duoDecline",
         {QStringLiteral("Decline duo with ann"),
          QStringLiteral("Decline duo with Bea & <b>Co</b>"),
          QStringLiteral("Decline duo invitation")}},
        {"duoEnd", {QStringLiteral("End duo with bob")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        QStringList heard;
        for (QAbstractButton* button :
             visibleNamed<QAbstractButton>(*card, QString::fromLatin1(row.button))) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->role(), QAccessible::Button);
            heard << spoken->text(QAccessible::Name);
        }
        EXPECT_EQ(heard, row.names);
    }
}

TEST(CommunityDuos, ReturnInTheNameMovesToInviteAndOnlyInviteSends) {
    Hub hub;
    hub.scripted.service.answer("GET", "/v1/duos", HTTPResponse{200, R"({"duos":[]})"});
    CommunityView& view = hub.show();
    auto* card = view.duoCard();
    ASSERT_NE(card, nullptr);
    auto* field = card->findChild<QLineEdit*>(QStringLiteral("duoUsername"));
    auto* invite = card->findChild<QAbstractButton*>(QStringLiteral("duoInvite"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(invite, nullptr);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("bo"));
    ASSERT_TRUE(invite->isEnabled());
    const auto invitations = [&] {
        std::size_t count = 0;
        for (const std::string& request : hub.scripted.sent("/v1/duos")) {
            count += request == "POST /v1/duos" ? 1 : 0;
        }
        return count;
    };

    // A half-typed name: Return must not invite "bo".
    QTest::keyClick(field, Qt::Key_Return);
    hub.scripted.settle();
    EXPECT_EQ(invitations(), 0U);
    EXPECT_EQ(invite->window()->focusWidget(), invite) << "Return moves on to the button that sends";

    QTest::keyClick(invite, Qt::Key_Return);
    hub.scripted.settle();
    EXPECT_EQ(invitations(), 1U) << "Invite itself still sends on Return";
}

TEST(CommunityDuos, TheInvitationNameIsTrimmedOfHorizontalSpaceOnly) {
    using Model = app::screens::CommunityModel;
    EXPECT_EQ(Model::trimmedUsername(QStringLiteral(" \tbob\u00A0\u2003")), QStringLiteral("bob"));
    EXPECT_EQ(Model::trimmedUsername(QStringLiteral(" b ob ")), QStringLiteral("b ob"));
    EXPECT_EQ(Model::trimmedUsername(QStringLiteral("\nbob\n")), QStringLiteral("\nbob\n"));
    EXPECT_EQ(Model::trimmedUsername(QStringLiteral(" \t ")), QString());
}

}  // namespace
}  // namespace lexmoor::testing
