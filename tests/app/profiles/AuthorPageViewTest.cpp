#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMessageBox>
#include <QPushButton>

#include "app/profiles/AuthorPageTestSupport.h"
#include "app/support/Grab.h"
#include "card/WriterCardFooter.h"
#include "card/WriterCardView.h"
#include "community/AvatarView.h"
#include "design/BrandButton.h"
#include "design/ColorScheme.h"
#include "fakes/FakeUrlOpener.h"
#include "fakes/RecordingDatabase.h"
#include "screens/profiles/AuthorLinkButton.h"
#include "service/Response.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::AuthorPageModel;
using app::screens::AuthorPageView;

// A public profile of `name` answered by a route of its own, over the stand-in's.
void serveProfile(StandInFixture& ground, const std::string& name, json::Value profile) {
    ground.standIn().addRoute("GET", "/v1/users/" + name, service::Access::open,
                              [profile](const service::Request&, service::ServiceContext&) {
                                  return service::Response::json({{"profile", profile}});
                              });
}

Post post(std::string id, std::string createdAt, std::string title = "Post") {
    Post value;
    value.id = std::move(id);
    value.title = std::move(title);
    value.createdAt = std::move(createdAt);
    return value;
}

TEST(AuthorPageModel, PostsSortNewestFirstByTheirTimeTextKeepingTheServiceOrderForTies) {
    struct Case {
        const char* name;
        std::vector<Post> given;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"later day first",
         {post("a", "2024-03-02T10:00:00Z"), post("b", "2024-03-10T08:00:00Z")},
         {"b", "a"}},
        {"equal texts keep their order",
         {post("a", "2024-03-02T10:00:00Z"), post("b", "2024-03-02T10:00:00Z"),
          post("c", "2024-03-02T10:00:00Z")},
         {"a", "b", "c"}},
        // By text, not by the moment: "+01:00" names an earlier instant but sorts higher.
        {"another form sorts by its text",
         {post("z", "2024-03-02T10:00:00Z"), post("o", "2024-03-02T10:30:00+01:00")},
         {"o", "z"}},
        // Byte order of UTF-8 is code-point order: U+00E9 after every ASCII digit.
        {"non-ASCII by code point", {post("d", "2024-9"), post("e", "2024-\xC3\xA9")}, {"e", "d"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<Post> posts = row.given;
        AuthorPageModel::sortPosts(posts);
        std::vector<std::string> ids;
        for (const Post& each : posts) {
            ids.push_back(each.id);
        }
        EXPECT_EQ(ids, row.expected);
    }
}

TEST(AuthorPageModel, WordsOfInsightsRecentAndDelete) {
    EXPECT_EQ(AuthorPageModel::topLinkLine("Site", 1), "Site: 1 click");
    EXPECT_EQ(AuthorPageModel::topLinkLine("Site", 0), "Site: 0 clicks");
    EXPECT_EQ(AuthorPageModel::topLinkLine("Site", 2), "Site: 2 clicks");
    EXPECT_EQ(AuthorPageModel::recentSubtitle(1), "Last 1 day");
    EXPECT_EQ(AuthorPageModel::deleteMessage(post("p", "t", "Night Train")),
              "\"Night Train\" will be permanently deleted.");
}

TEST(AuthorPage, OwnPageShowsItsEditorsAndInsightsOnlyWhenEnabled) {
    StandInFixture ground;
    {
        AuthorPageRig rig(ground, "ann", true);
        ASSERT_NE(rig.page->writerCard(), nullptr);
        ASSERT_NE(rig.page->writerCardFooter(), nullptr);
        EXPECT_TRUE(rig.page->writerCardFooter()->isVisible());
        EXPECT_EQ(rig.page->writerCard()->data().displayName, "Ann Reader");
        ASSERT_NE(rig.page->newPostButton(), nullptr);
        EXPECT_TRUE(rig.page->newPostButton()->isVisible());
        EXPECT_EQ(rig.page->followButton(), nullptr);
        EXPECT_TRUE(rig.page->linksSection().isVisible());
        ASSERT_NE(rig.page->linkURLField(), nullptr);
        EXPECT_TRUE(rig.page->linkURLField()->isVisible());
        ASSERT_NE(rig.page->bookField(), nullptr);
        EXPECT_TRUE(rig.page->bookField()->isVisible());
        EXPECT_FALSE(rig.page->insightsCard().isVisible());
        EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("authorName")),
                  QStringList{QStringLiteral("Ann Reader")});
        EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("authorHandle")),
                  QStringList{QStringLiteral("@ann")});
        // The own page records its view as well (the service then ignores it).
        EXPECT_EQ(rig.requests("POST", "/v1/users/ann/view"), 1u);
    }

    ASSERT_EQ(
        ground
            .send(&ground.ann(), "PATCH", "/v1/me/profile",
                  json::Value{
                      {"analytics_enabled", true},
                      {"links",
                       json::Value::array({
                           {{"label", "Site"}, {"url", "https://ann.example"}, {"kind", "website"}},
                           {{"label", "Shop"}, {"url", "https://shop.example"}, {"kind", "book"}},
                       })}})
            .statusCode,
        200);
    ground.standIn().database().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)"
        " INSERT INTO profile_views (user_id, viewed_at) SELECT ?, 0 FROM n;",
        {SQLValue::text(ground.ann().userID)});
    const auto site = ground.serviceText("SELECT id FROM profile_links WHERE label = 'Site';");
    const auto shop = ground.serviceText("SELECT id FROM profile_links WHERE label = 'Shop';");
    ASSERT_TRUE(site && shop);
    for (const std::string* link : {&*site, &*site, &*shop}) {
        ASSERT_EQ(ground.send(&ground.bob(), "POST", "/v1/users/ann/links/" + *link + "/click")
                      .statusCode,
                  200);
    }

    AuthorPageRig rig(ground, "ann", true);
    EXPECT_TRUE(rig.page->insightsCard().isVisible());
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("totalViews")),
              QStringList{QStringLiteral("12000")});
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("topLink")),
              (QStringList{QStringLiteral("Site: 2 clicks"), QStringLiteral("Shop: 1 click")}));
}

// The card takes new data in place, and its effects run only while the page is shown.
TEST(AuthorPage, TheOwnCardKeepsItsClockAndStopsWhenThePageHides) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "ann", true);
    app::card::WriterCardView* card = rig.page->writerCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isTimerRunning());
    Q_EMIT ground.state().dataVersionChanged();
    EXPECT_EQ(rig.page->writerCard(), card);
    rig.page->hide();
    EXPECT_FALSE(card->isTimerRunning());
    EXPECT_EQ(AuthorPageRig(ground, "bob", false).page->writerCard(), nullptr);
}

TEST(AuthorPage, FollowAndCheerChangeOnlyWithTheReloadedProfile) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "bob", false);
    ASSERT_NE(rig.page->followButton(), nullptr);
    app::design::BrandButton& follow = *rig.page->followButton();
    app::design::BrandButton& cheer = *rig.page->cheerButton();
    EXPECT_EQ(follow.text(), QStringLiteral("Follow"));
    EXPECT_TRUE(follow.isProminent());
    EXPECT_EQ(cheer.text(), QStringLiteral("Cheer"));
    EXPECT_EQ(rig.requests("POST", "/v1/users/bob/view"), 1u);

    auto held = ground.standIn().holdNext("GET", "/v1/users/bob");
    follow.click();
    // The reload starts only once the follow's answer reached the page.
    ASSERT_TRUE(ground.waitUntil([&] { return held->arrived(); }));
    ground.processEvents();
    // The follow is stored, but the page waits for the profile that says so.
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM follows;"), 1);
    EXPECT_EQ(follow.text(), QStringLiteral("Follow"));
    EXPECT_TRUE(follow.isProminent());
    held->release();
    rig.settle();
    EXPECT_EQ(follow.text(), QStringLiteral("Unfollow"));
    EXPECT_FALSE(follow.isProminent());
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("followers")),
              QStringList{QStringLiteral("1")});

    cheer.click();
    rig.settle();
    EXPECT_EQ(cheer.text(), QStringLiteral("Cheered"));
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("cheers")), QStringList{QStringLiteral("1")});
    // One view per load, one more per follow and per cheer.
    EXPECT_EQ(rig.requests("POST", "/v1/users/bob/view"), 3u);
}

TEST(AuthorPage, AFollowWhoseReloadFailsLeavesNoCountsOrButtonsUntilTheNextLoad) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "bob", false);
    ASSERT_TRUE(rig.page->countsRow().isVisible());
    ground.standIn().failNext("GET", "/v1/users/bob", 500);
    rig.page->followButton()->click();
    rig.settle();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM follows;"), 1);
    EXPECT_FALSE(rig.page->countsRow().isVisible());
    EXPECT_FALSE(rig.page->followButton()->isVisible());
    EXPECT_FALSE(rig.page->cheerButton()->isVisible());

    rig.model().load();
    rig.settle();
    EXPECT_TRUE(rig.page->countsRow().isVisible());
    EXPECT_EQ(rig.page->followButton()->text(), QStringLiteral("Unfollow"));
}

TEST(AuthorPage, AFailedFetchShowsTheInitialsAndUsernameOnly) {
    StandInFixture ground;
    ground.standIn().failNext("GET", "/v1/users/bob", 500);
    AuthorPageRig rig(ground, "bob", false);
    EXPECT_EQ(rig.page->nameLabel().text(), QStringLiteral("bob"));
    EXPECT_EQ(rig.page->avatar().initials(), QStringLiteral("B"));
    EXPECT_TRUE(visibleTexts(*rig.page, QStringLiteral("authorHandle")).isEmpty());
    EXPECT_FALSE(rig.page->countsRow().isVisible());
    EXPECT_FALSE(rig.page->followButton()->isVisible());
    EXPECT_FALSE(rig.page->linksSection().isVisible());
    EXPECT_FALSE(rig.page->recentCard().isVisible());
    // The view is recorded though the profile could not be read.
    EXPECT_EQ(rig.requests("POST", "/v1/users/bob/view"), 1u);
}

TEST(AuthorPage, CountsArePlainDigits) {
    StandInFixture ground;
    serveProfile(ground, "bob",
                 {{"username", "bob"},
                  {"display_name", "Bob Stone"},
                  {"followers", 12345},
                  {"following", 1000},
                  {"cheers", 2},
                  {"viewer_following", false},
                  {"viewer_cheered", true}});
    AuthorPageRig rig(ground, "bob", false);
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("followers")),
              QStringList{QStringLiteral("12345")});
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("following")),
              QStringList{QStringLiteral("1000")});
    EXPECT_EQ(rig.page->cheerButton()->text(), QStringLiteral("Cheered"));
}

TEST(AuthorPage, ServiceTextRendersLiterally) {
    StandInFixture ground;
    ASSERT_EQ(ground
                  .send(&ground.bob(), "PATCH", "/v1/me/profile",
                        json::Value{{"display_name", "<b>x</b> & Co"},
                                    {"bio", "Hi <img src=\"https://x.example/a.png\"> there"}})
                  .statusCode,
              200);
    AuthorPageRig rig(ground, "bob", false);
    EXPECT_EQ(rig.page->nameLabel().text(), QStringLiteral("<b>x</b> & Co"));
    EXPECT_EQ(rig.page->nameLabel().textFormat(), Qt::PlainText);
    EXPECT_EQ(rig.page->bioLabel().text(),
              QStringLiteral("Hi <img src=\"https://x.example/a.png\"> there"));
    EXPECT_EQ(rig.page->bioLabel().textFormat(), Qt::PlainText);
}

TEST(AuthorPage, PostsComeNewestFirstAndTheDialogNamesThePost) {
    StandInFixture ground;
    ground.postAsBob("Morning", "<p>One.</p>");
    ground.standIn().clock().advance(3600);
    ground.postAsBob("Night Train", "<p>Two.</p>");
    AuthorPageRig rig(ground, "bob", false);
    ASSERT_EQ(rig.model().posts().size(), 2u);
    EXPECT_EQ(rig.model().posts()[0].title, "Night Train");
    EXPECT_EQ(rig.model().posts()[1].title, "Morning");
    // Another writer's posts offer no delete control to a visitor.
    EXPECT_TRUE(visibleNamed(*rig.page, QStringLiteral("postCardDelete")).isEmpty());

    rig.page->requestDelete(rig.model().posts()[0]);
    ASSERT_NE(rig.page->deleteDialog(), nullptr);
    EXPECT_EQ(rig.page->deleteDialog()->informativeText(),
              QStringLiteral("\"Night Train\" will be permanently deleted."));
    rig.page->deleteDialog()->reject();
}

TEST(AuthorPage, DeletingAnOwnPostReloadsTheList) {
    StandInFixture ground;
    ground.postAs(ground.ann(), "Night Train", "<p>Words.</p>");
    AuthorPageRig rig(ground, "ann", true);
    ASSERT_EQ(rig.model().posts().size(), 1u);
    ASSERT_EQ(visibleNamed(*rig.page, QStringLiteral("postCardDelete")).size(), 1);
    rig.page->requestDelete(rig.model().posts()[0]);
    QMessageBox* dialog = rig.page->deleteDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    rig.settle();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM posts;"), 0);
    EXPECT_TRUE(rig.model().posts().empty());
    EXPECT_TRUE(rig.page->findChild<QWidget*>(QStringLiteral("noPosts"))->isVisible());
}

// A slow first load answers after a newer one: its profile is dropped. A page closed while its
// call runs gets nothing.
TEST(AuthorPage, ANewerLoadVoidsTheOlderRepliesAndAClosedPageWritesNothing) {
    StandInFixture ground;
    auto held = ground.standIn().holdNext("GET", "/v1/users/bob");
    auto page = std::make_unique<AuthorPageView>(ground.state(), "bob", false);
    showScreen(*page);
    ASSERT_TRUE(ground.waitUntil([&] { return held->arrived(); }));
    ASSERT_EQ(ground
                  .send(&ground.bob(), "PATCH", "/v1/me/profile",
                        json::Value{{"display_name", "Robert Stone"}})
                  .statusCode,
              200);
    page->model().load();
    ASSERT_TRUE(ground.waitUntil([&] { return page->nameLabel().text() == "Robert Stone"; }));
    held->release();
    ground.settle();
    nextTurns();
    EXPECT_EQ(page->nameLabel().text(), QStringLiteral("Robert Stone"));
    EXPECT_EQ(page->model().loadsFinished(), 1u);

    auto closing = ground.standIn().holdNext("GET", "/v1/users/bob");
    page->model().load();
    ASSERT_TRUE(ground.waitUntil([&] { return closing->arrived(); }));
    page.reset();
    closing->release();
    ground.settle();
    nextTurns();
}

TEST(AuthorPage, RepaintingAndHoveringRunNoStatementsAndSendNothing) {
    StandInFixture ground;
    ASSERT_EQ(ground
                  .send(&ground.bob(), "PATCH", "/v1/me/profile",
                        json::Value{{"links", json::Value::array({{{"label", "Site"},
                                                                   {"url", "https://b.example"},
                                                                   {"kind", "website"}}})}})
                  .statusCode,
              200);
    AuthorPageRig rig(ground, "bob", false);
    const std::size_t requests = ground.standIn().requests().size();
    ground.database().mark();
    for (int frame = 0; frame < 5; ++frame) {
        rig.page->repaint();
    }
    auto* link = rig.page->findChild<app::screens::AuthorLinkButton*>();
    ASSERT_NE(link, nullptr);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(link, &enter);
    link->repaint();
    ground.processEvents();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(ground.standIn().requests().size(), requests);
}

TEST(AuthorPage, GrabsOfTheOwnAndAVisitorsPageInLightAndDark) {
    StandInFixture ground;
    ASSERT_EQ(ground
                  .send(&ground.ann(), "PATCH", "/v1/me/profile",
                        json::Value{{"bio", "Writes at night, edits at dawn."},
                                    {"links", json::Value::array({
                                                  {{"label", "Website"},
                                                   {"url", "https://ann.example"},
                                                   {"kind", "website"}},
                                                  {{"label", "Newsletter"},
                                                   {"url", "https://letters.example"},
                                                   {"kind", "newsletter"}},
                                              })}})
                  .statusCode,
              200);
    ASSERT_EQ(
        ground.send(&ground.ann(), "POST", "/v1/me/books", json::Value{{"source", "9780140449136"}})
            .statusCode,
        201);
    ground.postAs(ground.ann(), "Night Train", "<p>The last train out.</p>");
    serveProfile(
        ground, "bob",
        {{"username", "bob"},
         {"display_name", "Bob Stone"},
         {"bio", "Short stories about rivers."},
         {"followers", 12345},
         {"following", 12},
         {"cheers", 40},
         {"viewer_following", false},
         {"viewer_cheered", false},
         {"identity",
          {{"title", "The Night Owl"}, {"symbol", "moon.stars.fill"}, {"dna_name", "Ember Drift"}}},
         {"links", json::Value::array({{{"id", "l1"},
                                        {"label", "Blog"},
                                        {"url", "https://bob.example/blog"},
                                        {"kind", "website"}}})},
         {"recent",
          {{"days", 14},
           {"series", json::Value::array({{{"date", "2025-03-10"}, {"value", 400}},
                                          {{"date", "2025-03-11"}, {"value", 150}},
                                          {{"date", "2025-03-12"}, {"value", 820}}})},
           {"week_net_words", 1370},
           {"month_net_words", 5210},
           {"active_days", 9}}}});
    ground.postAsBob("Rain on the Tracks", "<p>Words.</p>");

    for (const bool own : {true, false}) {
        AuthorPageRig rig(ground, own ? "ann" : "bob", own);
        for (const bool dark : {false, true}) {
            rig.page->setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
            const QImage picture = grab(*rig.page, QSize(1000, own ? 1500 : 1100));
            saveArtifact(picture,
                         QStringLiteral("author-page-%1-%2")
                             .arg(own ? QStringLiteral("own") : QStringLiteral("visitor"),
                                  dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }

    // The own card with the still motion: embers in place at their brightness of the moment.
    ground.state().changeSettings([](UserSettings& s) { s.cardAnimation = CardAnimation::none; });
    AuthorPageRig still(ground, "ann", true);
    for (const bool dark : {false, true}) {
        still.page->setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        saveArtifact(grab(*still.page, QSize(1000, 1500)),
                     QStringLiteral("author-page-own-still-") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
}

}  // namespace
}  // namespace lexmoor::testing
