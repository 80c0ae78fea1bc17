#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "community/AvatarView.h"
#include "design/SymbolCatalogue.h"
#include "model/Json.h"
#include "screens/profiles/CommunityProfileView.h"
#include "service/Response.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::CommunityProfileView;
using Phase = CommunityProfileView::Phase;
using app::design::ColorScheme;

// Shows the card as the hub does and lets its load finish.
void showAndSettle(StandInFixture& ground, CommunityProfileView& view) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    ground.settle();
    ground.settle();
    nextTurns();
}

QAbstractButton* button(const QWidget& root, const char* name) {
    const auto found = visibleNamed<QAbstractButton>(root, QString::fromLatin1(name));
    return found.isEmpty() ? nullptr : found.front();
}

QString text(const QWidget& root, const char* name) {
    const QStringList texts = visibleTexts(root, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.join(QLatin1Char('|'));
}

bool shows(const QWidget& root, const char* name) {
    return !visibleNamed(root, QString::fromLatin1(name)).isEmpty();
}

// A writer whose public profile the stand-in answers with a body the test writes, so every
// field the card reads can be set; the rest of the writer's routes stay real.
class CannedWriter {
  public:
    CannedWriter(StandInFixture& ground, const std::string& username)
        : profile_(std::make_shared<Shared>()) {
        writer_ = ground.makeWriter(username + "@example.com", username, "Carol King");
        ground.standIn().addRoute(
            "GET", "/v1/users/" + username, service::Access::open,
            [shared = profile_](const service::Request&, service::ServiceContext&) {
                const std::lock_guard lock(shared->lock);
                return service::Response::json({{"profile", shared->value}});
            });
    }

    void set(json::Value value) {
        const std::lock_guard lock(profile_->lock);
        profile_->value = std::move(value);
    }

    const StandInFixture::Writer& writer() const { return writer_; }

  private:
    StandInFixture::Writer writer_;
    struct Shared {
        std::mutex lock;
        json::Value value;
    };
    std::shared_ptr<Shared> profile_;
};

json::Value carol(json::Value changes) {
    json::Value profile{{"username", "carol"},
                        {"display_name", "Carol King"},
                        {"links", json::Value::array()},
                        {"followers", 0},
                        {"following", 0},
                        {"viewer_following", false},
                        {"cheers", 0},
                        {"viewer_cheered", false}};
    for (auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            profile.erase(key);
        } else {
            profile[key] = value;
        }
    }
    return profile;
}

json::Value recent(std::int64_t week, std::int64_t month, std::int64_t activeDays) {
    return {{"days", 3},
            {"series",
             {{{"date", "2025-03-10"}, {"value", 40}},
              {{"date", "2025-03-11"}, {"value", -5}},
              {{"date", "2025-03-12"}, {"value", 10}}}},
            {"week_net_words", week},
            {"month_net_words", month},
            {"active_days", activeDays}};
}

TEST(CommunityProfileView, SectionsShowAsTheProfileHasThem) {
    qtTestApplication();
    StandInFixture ground;
    CannedWriter writer(ground, "carol");
    const std::string known = "pencil";
    ASSERT_TRUE(app::design::SymbolCatalogue::contains(known));

    struct Case {
        const char* name;
        json::Value changes;
        std::function<void(const CommunityProfileView&)> check;
    };
    const Case cases[] = {
        {"pen name",
         {{"pen_name", "Quill & Ink"}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "profileName"), QStringLiteral("Quill & Ink"));
             EXPECT_EQ(text(view, "profileUsername"), QStringLiteral("@carol"));
             const auto avatar = view.findChild<app::community::AvatarView*>("profileAvatar");
             ASSERT_NE(avatar, nullptr);
             EXPECT_EQ(avatar->initials(),
                       app::community::AvatarView(std::nullopt, QStringLiteral("Quill & Ink"), 44)
                           .initials());
         }},
        {"empty pen name",
         {{"pen_name", ""}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(visibleTexts(view, QStringLiteral("profileName")),
                       QStringList{QStringLiteral("Carol King")});
         }},
        {"no username",
         {{"username", nullptr}, {"pen_name", nullptr}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "profileName"), QStringLiteral("Carol King"));
             EXPECT_FALSE(shows(view, "profileUsername"));
             EXPECT_FALSE(button(view, "followButton")->isEnabled());
             EXPECT_FALSE(button(view, "cheerButton")->isEnabled());
             EXPECT_FALSE(button(view, "viewProfileButton")->isEnabled());
             EXPECT_TRUE(button(view, "doneButton")->isEnabled());
         }},
        {"identity without symbol",
         {{"identity", {{"title", "Night Owl"}, {"dna_name", "Ember"}}}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "identityTitle"), QStringLiteral("Night Owl"));
             EXPECT_EQ(view.identitySymbol(), QStringLiteral("flame.fill"));
             EXPECT_EQ(text(view, "dnaLine"), QStringLiteral("DNA · Ember"));
         }},
        {"identity with an unknown symbol",
         {{"identity", {{"title", "Night Owl"}, {"symbol", "rm -rf"}}}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(view.identitySymbol(), QStringLiteral("flame.fill"));
             EXPECT_FALSE(shows(view, "dnaLine"));
         }},
        {"identity with a known symbol",
         {{"identity", {{"title", "Drafter"}, {"symbol", "pencil"}}}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(view.identitySymbol(), QStringLiteral("pencil"));
         }},
        {"identity without title",
         {{"identity", {{"symbol", "pencil"}, {"dna_name", "Ember"}}}},
         [](const CommunityProfileView& view) {
             EXPECT_FALSE(shows(view, "identityLabel"));
             EXPECT_FALSE(shows(view, "dnaLine"));
         }},
        {"empty bio",
         {{"bio", ""}},
         [](const CommunityProfileView& view) { EXPECT_FALSE(shows(view, "bioLabel")); }},
        {"bio of spaces",
         {{"bio", "  "}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "bioLabel"), QStringLiteral("  "));
         }},
        {"only week words",
         {{"recent", recent(120, 0, 0)}},
         [](const CommunityProfileView& view) { EXPECT_FALSE(shows(view, "recentSection")); }},
        {"month words without active days",
         {{"recent", recent(-1234, 5, 0)}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "recentWeek"), QStringLiteral("-1,234 this week"));
             EXPECT_EQ(text(view, "recentMonth"), QStringLiteral("5 this month"));
             EXPECT_EQ(text(view, "recentDays"), QStringLiteral("0 active days"));
         }},
        {"one of each",
         {{"recent", recent(0, 0, 1)}, {"followers", 1}, {"cheers", 1}, {"following", 1}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "recentDays"), QStringLiteral("1 active day"));
             EXPECT_EQ(text(view, "followersCount"), QStringLiteral("1 follower"));
             EXPECT_EQ(text(view, "followingCount"), QStringLiteral("1 following"));
             EXPECT_EQ(text(view, "cheersCount"), QStringLiteral("1 cheer"));
         }},
        {"large counts without grouping",
         {{"followers", 12345}},
         [](const CommunityProfileView& view) {
             EXPECT_EQ(text(view, "followersCount"), QStringLiteral("12345 followers"));
             EXPECT_EQ(text(view, "postsEmpty"), QStringLiteral("No posts yet."));
             EXPECT_FALSE(shows(view, "writeButton"));
             EXPECT_FALSE(shows(view, "headToHead"));
             EXPECT_FALSE(shows(view, "headToHeadDivider"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writer.set(carol(c.changes));
        CommunityProfileView view(ground.state(), "carol", std::nullopt, std::nullopt, 0, false);
        showAndSettle(ground, view);
        ASSERT_EQ(view.phase(), Phase::content);
        c.check(view);
    }
}

TEST(CommunityProfileView, HeadToHeadNamesTheWriterByDisplayName) {
    qtTestApplication();
    StandInFixture ground;
    CannedWriter writer(ground, "carol");
    writer.set(carol({{"pen_name", "Quill"}, {"recent", recent(10, 200, 3)}, {"bio", "Poems."}}));
    CommunityProfileView view(ground.state(), "carol", CommunityBoard::activeWeek, std::nullopt,
                              5400, false);
    showAndSettle(ground, view);
    EXPECT_TRUE(shows(view, "headToHeadDivider"));
    EXPECT_EQ(text(view, "headToHeadYourValue"), QStringLiteral("—"));
    EXPECT_EQ(text(view, "headToHeadName"), QStringLiteral("Carol King"));
    EXPECT_EQ(text(view, "headToHeadTheirValue"), QStringLiteral("1h 30m"));
    saveArtifact(grab(view, view.size()), QStringLiteral("profiles-view-other"));
}

TEST(CommunityProfileView, OwnProfileOffersWritingAndShowsInsightsOnlyWhileEnabled) {
    qtTestApplication();
    StandInFixture ground;
    const StandInFixture::Writer& ann = ground.ann();
    ground.send(
        &ann, "PATCH", "/v1/me/profile",
        json::Value{{"links",
                     {{{"label", "Site"}, {"url", "https://ann.example"}, {"kind", "website"}},
                      {{"label", "Blog"}, {"url", "https://blog.example"}, {"kind", "blog"}}}},
                    {"bio", "I write at night."}});
    const double now = ground.standIn().clock().now().secondsSince1970();
    for (int view = 0; view < 12; ++view) {
        ground.serviceText("INSERT INTO profile_views (user_id, viewed_at) VALUES (?, ?);",
                           {SQLValue::text(ann.userID), SQLValue::real(view < 3 ? now : 0.0)});
    }
    const auto clickOn = [&](const char* label, int times) {
        const std::string id = ground
                                   .serviceText("SELECT id FROM profile_links WHERE label = ?;",
                                                {SQLValue::text(label)})
                                   .value_or("");
        for (int click = 0; click < times; ++click) {
            ground.serviceText(
                "INSERT INTO link_clicks (user_id, link_id, clicked_at) VALUES (?, ?, ?);",
                {SQLValue::text(ann.userID), SQLValue::text(id), SQLValue::real(now)});
        }
    };
    clickOn("Site", 1);
    clickOn("Blog", 2);

    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        ground.send(&ann, "PATCH", "/v1/me/profile", json::Value{{"analytics_enabled", enabled}});
        CommunityProfileView view(ground.state(), "ann", std::nullopt, std::nullopt, 0, false);
        showAndSettle(ground, view);
        ASSERT_EQ(view.phase(), Phase::content);
        EXPECT_TRUE(view.isOwnProfile());
        EXPECT_TRUE(shows(view, "writeButton"));
        EXPECT_FALSE(shows(view, "followButton"));
        EXPECT_FALSE(shows(view, "cheerButton"));
        EXPECT_EQ(text(view, "postsEmpty"), QStringLiteral("You haven't posted yet."));
        EXPECT_EQ(shows(view, "insightsSection"), enabled);
        if (enabled) {
            EXPECT_EQ(text(view, "insightsViews"),
                      QStringLiteral("12 views · 3 in the last 30 days"));
            EXPECT_EQ(
                visibleTexts(view, QStringLiteral("insightsLink")),
                (QStringList{QStringLiteral("Blog: 2 clicks"), QStringLiteral("Site: 1 click")}));
            saveArtifact(grab(view, view.size()), QStringLiteral("profiles-view-own"));
        }
    }
    // A name that differs only in case is someone else.
    CommunityProfileView other(ground.state(), "Ann", std::nullopt, std::nullopt, 0, false);
    EXPECT_FALSE(other.isOwnProfile());
}

TEST(CommunityProfileView, FollowChangesTheLabelOnlyAfterTheReload) {
    qtTestApplication();
    StandInFixture ground;
    CommunityProfileView view(ground.state(), "bob", CommunityBoard::wordsWeek, 4200, 5400, false);
    showAndSettle(ground, view);
    ASSERT_EQ(view.phase(), Phase::content);
    EXPECT_EQ(button(view, "followButton")->text(), QStringLiteral("Follow"));
    const std::int64_t viewsBefore =
        ground.serviceCount("SELECT COUNT(*) FROM profile_views WHERE user_id = ?;",
                            {SQLValue::text(ground.bob().userID)});

    auto held = ground.standIn().holdNext("GET", "/v1/users/bob");
    button(view, "followButton")->click();
    // The reload starts only once the follow's answer reached the card, so the wait runs the
    // events that carry it.
    ASSERT_TRUE(ground.waitUntil([&] { return held->arrived(); }));
    ground.processEvents();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM follows;"), 1);
    EXPECT_EQ(button(view, "followButton")->text(), QStringLiteral("Follow"));
    EXPECT_EQ(text(view, "followersCount"), QStringLiteral("0 followers"));
    held->release();
    ground.settle();
    nextTurns();
    EXPECT_EQ(button(view, "followButton")->text(), QStringLiteral("Unfollow"));
    EXPECT_EQ(text(view, "followersCount"), QStringLiteral("1 follower"));
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM profile_views WHERE user_id = ?;",
                                  {SQLValue::text(ground.bob().userID)}),
              viewsBefore + 1);

    button(view, "cheerButton")->click();
    ground.settle();
    nextTurns();
    EXPECT_EQ(button(view, "cheerButton")->text(), QStringLiteral("Cheered"));
    EXPECT_EQ(text(view, "cheersCount"), QStringLiteral("1 cheer"));

    // A reload that fails keeps the profile on show; "Done" still closes the card.
    ground.standIn().failNext("GET", "/v1/users/bob", 500);
    button(view, "followButton")->click();
    ground.settle();
    nextTurns();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM follows;"), 0);
    EXPECT_EQ(view.phase(), Phase::content);
    EXPECT_EQ(button(view, "followButton")->text(), QStringLiteral("Unfollow"));
    button(view, "doneButton")->click();
    EXPECT_FALSE(view.isVisible());
}

TEST(CommunityProfileView, AFailedLoadShowsItsMessageAfterBooksAndPostsAndStillRecordsTheView) {
    qtTestApplication();
    StandInFixture ground;
    ground.standIn().failNext("GET", "/v1/users/bob", 500);
    auto held = ground.standIn().holdNext("GET", "/v1/users/bob/posts");
    CommunityProfileView view(ground.state(), "bob", std::nullopt, std::nullopt, 0, false);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    // The posts are asked for after three answers, each of which has to reach the card first.
    ASSERT_TRUE(ground.waitUntil([&] { return held->arrived(); }));
    ground.processEvents();
    EXPECT_EQ(view.phase(), Phase::loading);
    EXPECT_TRUE(shows(view, "loadingIndicator"));
    held->release();
    ground.settle();
    nextTurns();
    EXPECT_EQ(view.phase(), Phase::error);
    EXPECT_EQ(text(view, "loadMessage"), QStringLiteral("Couldn't load this profile."));
    ASSERT_NE(button(view, "doneButton"), nullptr);

    std::vector<std::string> order;
    for (const auto& request : ground.standIn().requests()) {
        order.push_back(request.method + " " + request.target);
    }
    const std::vector<std::string> expected{"GET /v1/users/bob", "POST /v1/users/bob/view",
                                            "GET /v1/users/bob/books", "GET /v1/users/bob/posts"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM profile_views WHERE user_id = ?;",
                                  {SQLValue::text(ground.bob().userID)}),
              1);
    saveArtifact(grab(view, view.size()), QStringLiteral("profiles-view-error"));
}

// What a reader sees, light and dark: a full card with every section and the head-to-head,
// the loading bar and the load failure.
TEST(CommunityProfileView, PicturesOfEveryStateInLightAndDark) {
    qtTestApplication();
    StandInFixture ground;
    CannedWriter writer(ground, "carol");
    writer.set(carol(
        {{"pen_name", "Quill & Ink"},
         {"bio", "Short stories about rivers, written before dawn."},
         {"identity",
          {{"title", "The Night Owl"}, {"symbol", "moon.stars.fill"}, {"dna_name", "Ember Drift"}}},
         {"links",
          {{{"label", "Blog"}, {"url", "https://carol.example/blog"}, {"kind", "website"}}}},
         {"recent", recent(1370, 5210, 9)},
         {"followers", 12},
         {"cheers", 3}}));
    ASSERT_EQ(ground
                  .send(&writer.writer(), "POST", "/v1/me/books",
                        json::Value{{"source", "9780140449136"}})
                  .statusCode,
              201);
    ground.postAs(writer.writer(), "Rain on the Tracks", "<p>Words.</p>");

    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(suffix.toStdString());
        ScopedApplicationScheme applied(scheme);
        {
            CommunityProfileView view(ground.state(), "carol", CommunityBoard::wordsWeek, 4200,
                                      5400, false);
            showAndSettle(ground, view);
            ASSERT_EQ(view.phase(), Phase::content);
            EXPECT_TRUE(shows(view, "booksSection"));
            saveArtifact(grab(view, view.size()), QStringLiteral("profiles-view-full-") + suffix);
        }
        {
            auto held = ground.standIn().holdNext("GET", "/v1/users/carol");
            CommunityProfileView view(ground.state(), "carol", std::nullopt, std::nullopt, 0,
                                      false);
            view.setAttribute(Qt::WA_DontShowOnScreen);
            view.show();
            ASSERT_TRUE(held->waitUntilArrived());
            ground.processEvents();
            ASSERT_EQ(view.phase(), Phase::loading);
            saveArtifact(grab(view, view.size()),
                         QStringLiteral("profiles-view-loading-") + suffix);
            held->release();
            ground.settle();
        }
        {
            ground.standIn().failNext("GET", "/v1/users/carol", 500);
            CommunityProfileView view(ground.state(), "carol", std::nullopt, std::nullopt, 0,
                                      false);
            showAndSettle(ground, view);
            ASSERT_EQ(view.phase(), Phase::error);
            saveArtifact(grab(view, view.size()), QStringLiteral("profiles-view-error-") + suffix);
        }
    }
}

// A username is one path segment: a name built to climb into another route reaches only the
// users' routes, encoded, whether it comes from a board or from a link.
TEST(CommunityProfileView, HostileNamesStayInsideTheirPathSegment) {
    qtTestApplication();
    StandInFixture ground;
    const auto invited =
        ground.send(&ground.ann(), "POST", "/v1/duos", json::Value{{"username", "bob"}});
    const std::string duo = json::parse(invited.data).at("duo").at("id").get<std::string>();
    ground.send(&ground.bob(), "POST", "/v1/duos/" + duo + "/accept");
    ASSERT_EQ(ground.serviceText("SELECT status FROM duos WHERE id = ?;", {SQLValue::text(duo)}),
              "active");
    ground.standIn().clearRequests();

    const std::string hostile = "../duos/" + duo + "/end?";
    ground.state().handleDeepLink(
        QUrl(QString::fromStdString("quorvane://u/..%2Fduos%2F" + duo + "%2Fend%3F")));
    ground.settle();
    ASSERT_EQ(ground.state().viewedAuthorUsername(), hostile);
    for (const std::string& name : {hostile, *ground.state().viewedAuthorUsername()}) {
        CommunityProfileView view(ground.state(), name, std::nullopt, std::nullopt, 0, false);
        showAndSettle(ground, view);
        EXPECT_EQ(view.phase(), Phase::error);
    }
    const std::string encoded = "/v1/users/..%2Fduos%2F" + duo + "%2Fend%3F";
    int profileRequests = 0;
    for (const auto& request : ground.standIn().requests()) {
        SCOPED_TRACE(request.target);
        EXPECT_EQ(request.target.rfind("/v1/users/", 0), 0u);
        EXPECT_EQ(request.target.find("/duos/"), std::string::npos);
        EXPECT_EQ(request.target.find('?'), std::string::npos);
        profileRequests += request.target.rfind(encoded, 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(profileRequests, 4);
    EXPECT_EQ(ground.serviceText("SELECT status FROM duos WHERE id = ?;", {SQLValue::text(duo)}),
              "active");
}

}  // namespace
}  // namespace lexmoor::testing
