// The community hub against the stand-in service over real HTTP: ann signed in, bob there.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "community/SocialService.h"
#include "fakes/RecordingDatabase.h"
#include "screens/community/CommunityModel.h"
#include "screens/community/CommunityView.h"
#include "screens/community/DuoCard.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::CommunityView;

std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

std::string communityFile(const app::AppState& state) {
    std::ifstream file(state.container().dataDirectory() / "community.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

QAbstractButton* button(const QWidget& root, const char* name) {
    const auto found = visibleNamed<QAbstractButton>(root, QString::fromLatin1(name));
    return found.size() == 1 ? found.front() : nullptr;
}

struct ShownHub {
    ShownHub() {
        qtTestApplication();
        view = std::make_unique<CommunityView>(ground.state());
    }
    void show() {
        showScreen(*view);
        ground.settle();
        nextTurns();
    }
    StandInFixture ground;
    std::unique_ptr<CommunityView> view;
};

TEST(CommunityStandIn, TheHubLoadsProfileThenNotificationsThenTheGoal) {
    ShownHub hub;
    auto held = hub.ground.standIn().holdNext("GET", "/v1/notifications");
    showScreen(*hub.view);
    ASSERT_TRUE(hub.ground.waitUntil([&] { return held->arrived(); }));
    for (int turn = 0; turn < 10; ++turn) {
        hub.ground.processEvents();
    }
    const auto asked = [&](const std::string& path) {
        std::size_t count = 0;
        for (const auto& request : hub.ground.standIn().requests()) {
            count += pathOf(request.target) == path ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(asked("/v1/community/global-goal"), 0u)
        << "no goal request while the notifications reply is held";
    held->release();
    hub.ground.settle();

    const std::vector<std::string> chain = {"/v1/me/profile",    "/v1/users/ann/following",
                                            "/v1/me/books",      "/v1/me/posts",
                                            "/v1/notifications", "/v1/community/global-goal"};
    std::vector<std::string> seen;
    for (const auto& request : hub.ground.standIn().requests()) {
        const std::string path = pathOf(request.target);
        // The own profile is read twice in a row (the profile, then the name for the
        // followed list): the order is what counts.
        if (request.method == "GET" && std::find(chain.begin(), chain.end(), path) != chain.end() &&
            (seen.empty() || seen.back() != path)) {
            seen.push_back(path);
        }
    }
    EXPECT_EQ(seen, chain);
    EXPECT_TRUE(hub.ground.state().globalGoal().has_value());
    saveArtifact(grab(*hub.view), QStringLiteral("community-hub-stand-in"));
}

TEST(CommunityStandIn, SharingGoesOnAndOffThroughTheSettings) {
    ShownHub hub;
    hub.show();
    app::AppState& state = hub.ground.state();
    int changes = 0;
    QObject::connect(&hub.view->model(), &app::screens::CommunityModel::localCommunityChanged,
                     hub.view.get(), [&] { ++changes; });

    button(*hub.view->sharingCard(), "enableSharing")->click();
    hub.ground.settle();
    nextTurns();
    EXPECT_TRUE(state.settings().publishStatsEnabled);
    EXPECT_NE(communityFile(state).find("\"local-user\""), std::string::npos);
    EXPECT_GT(hub.ground.serviceCount("SELECT COUNT(*) FROM statistic_aggregates WHERE user_id = ?",
                                      {SQLValue::text(hub.ground.ann().userID)}),
              0);
    EXPECT_NE(button(*hub.view->sharingCard(), "stopSharing"), nullptr);
    EXPECT_EQ(visibleTexts(*hub.view->sharingCard(), QStringLiteral("sharingDetail")),
              QStringList{
                  QStringLiteral("Publishing as You — updates automatically after each session.")});
    EXPECT_GT(changes, 0) << "the local write is announced";
    saveArtifact(grab(*hub.view), QStringLiteral("community-hub-sharing"));

    changes = 0;
    button(*hub.view->sharingCard(), "stopSharing")->click();
    hub.ground.settle();
    nextTurns();
    EXPECT_FALSE(state.settings().publishStatsEnabled);
    EXPECT_EQ(communityFile(state).find("\"local-user\""), std::string::npos);
    EXPECT_NE(button(*hub.view->sharingCard(), "enableSharing"), nullptr);
    EXPECT_GT(changes, 0);
}

TEST(CommunityStandIn, AFailedSettingsSaveAlertsAndKeepsThePrompt) {
    ShownHub hub;
    hub.show();
    app::AppState& state = hub.ground.state();
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        hub.ground.database().execute(std::string("CREATE TRIGGER refuse_settings_") + event +
                                      " BEFORE " + event +
                                      " ON user_settings BEGIN SELECT RAISE(ABORT, 'disk full'); "
                                      "END");
    }
    button(*hub.view->sharingCard(), "enableSharing")->click();
    hub.ground.settle();
    nextTurns();
    ASSERT_TRUE(state.alertMessage().has_value());
    EXPECT_NE(state.alertMessage()->find("disk full"), std::string::npos) << *state.alertMessage();
    EXPECT_FALSE(state.settings().publishStatsEnabled);
    EXPECT_NE(button(*hub.view->sharingCard(), "enableSharing"), nullptr);
    EXPECT_EQ(communityFile(state).find("\"local-user\""), std::string::npos);
}

TEST(CommunityStandIn, AnInvitationIsSentTrimmedAndASecondShowsTheServiceMessage) {
    ShownHub hub;
    hub.show();
    app::screens::DuoCard* card = hub.view->duoCard();
    ASSERT_NE(card, nullptr);
    QLineEdit& field = *card->usernameField();
    QTest::keyClicks(&field, QStringLiteral(" bob "));
    ASSERT_TRUE(card->inviteButton()->isEnabled());
    card->inviteButton()->click();
    hub.ground.settle();
    nextTurns();
    std::optional<std::string> sent;
    for (const auto& request : hub.ground.standIn().requests()) {
        if (request.method == "POST" && pathOf(request.target) == "/v1/duos") {
            sent = request.body;
        }
    }
    EXPECT_EQ(sent, std::optional<std::string>(R"({"username":"bob"})"));
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(card->inviteButton()->isEnabled());
    EXPECT_TRUE(visibleNamed(*card, QStringLiteral("duoInvitation")).isEmpty())
        << "an invitation ann sent is not shown while pending";

    QTest::keyClicks(&field, QStringLiteral("bob"));
    card->inviteButton()->click();
    hub.ground.settle();
    nextTurns();
    EXPECT_EQ(hub.ground.state().alertMessage(),
              std::optional<std::string>("You two already have a duo."));
    EXPECT_EQ(field.text(), QStringLiteral("bob"));
}

TEST(CommunityStandIn, AcceptingBobsInvitationMakesAnActiveDuo) {
    ShownHub hub;
    const HTTPResponse invited =
        hub.ground.send(&hub.ground.bob(), "POST", "/v1/duos", json::Value{{"username", "ann"}});
    ASSERT_EQ(invited.statusCode, 201) << invited.data;
    hub.show();
    app::screens::DuoCard* card = hub.view->duoCard();
    ASSERT_EQ(visibleTexts(*card, QStringLiteral("duoInvitationText")),
              QStringList{QStringLiteral("Bob Stone invited you to a duo")});
    button(*card, "duoAccept")->click();
    hub.ground.settle();
    nextTurns();
    EXPECT_TRUE(visibleNamed(*card, QStringLiteral("duoInvitation")).isEmpty());
    EXPECT_EQ(visibleTexts(*card, QStringLiteral("duoTitle")),
              QStringList{QStringLiteral("Duo with Bob Stone")});
    saveArtifact(grab(*hub.view), QStringLiteral("community-duo-stand-in"));
}

}  // namespace
}  // namespace lexmoor::testing
