#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/ColorScheme.h"
#include "screens/discover/DiscoverView.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::DiscoverView;

// The shown names of the author rows, in order.
QStringList authorNames(const DiscoverView& view) {
    QStringList names;
    for (QAbstractButton* row : view.authorRows()) {
        names.append(visibleTexts(*row, QStringLiteral("name")).value(0));
    }
    return names;
}

// The requests for this path (the target before "?") since the log was last cleared, as sent.
std::vector<std::string> requestsTo(const StandInFixture& ground, const std::string& path) {
    std::vector<std::string> targets;
    for (const auto& request : ground.standIn().requests()) {
        if (request.target.substr(0, request.target.find('?')) == path) {
            targets.push_back(request.target);
        }
    }
    return targets;
}

QWidget& postsSection(const DiscoverView& view) {
    return *view.findChild<QWidget*>(QStringLiteral("postsSection"));
}

struct DiscoverGround {
    StandInFixture ground;
    DiscoverView view{ground.state()};

    void show() {
        showScreen(view);
        ground.settle();
        nextTurns();
    }
    void type(const QString& text) {
        view.searchField().setText(text);
        nextTurns();
    }
};

// Searches race: "an" answers after "ann" has, and still writes nothing over ann's results.
TEST(Discover, AnOlderSearchAnsweringLastWritesNothing) {
    qtTestApplication();
    DiscoverGround rig;
    rig.ground.makeWriter("dana@example.com", "dana", "Dana Cole");
    rig.show();

    auto held = rig.ground.standIn().holdNext("GET", "/v1/authors");
    rig.type(QStringLiteral("an"));
    ASSERT_TRUE(held->waitUntilArrived());
    rig.type(QStringLiteral("ann"));
    ASSERT_TRUE(rig.ground.waitUntil(
        [&] { return rig.view.authorsCardTitle() == QStringLiteral("Search results"); }));
    nextTurns();
    EXPECT_EQ(authorNames(rig.view), QStringList{"Ann Reader"});

    held->release();
    rig.ground.settle();
    nextTurns();
    EXPECT_EQ(authorNames(rig.view), QStringList{"Ann Reader"});
    const auto searches = requestsTo(rig.ground, "/v1/authors");
    EXPECT_NE(std::find(searches.begin(), searches.end(), "/v1/authors?q=an"), searches.end());
}

// The field decides on its raw text, the service on the trimmed one: spaces list every writer,
// and clearing hides the card before the empty search answers.
TEST(Discover, SpacesSearchEveryoneAndClearingHidesTheCardAtOnce) {
    qtTestApplication();
    DiscoverGround rig;
    rig.show();
    ASSERT_FALSE(postsSection(rig.view).isHidden());

    rig.ground.standIn().clearRequests();
    rig.type(QStringLiteral("   "));
    rig.ground.settle();
    nextTurns();
    EXPECT_EQ(requestsTo(rig.ground, "/v1/authors"), std::vector<std::string>{"/v1/authors"});
    EXPECT_EQ(rig.view.authorsCardTitle(), QStringLiteral("Search results"));
    EXPECT_EQ(authorNames(rig.view), (QStringList{"Ann Reader", "Bob Stone"}));
    EXPECT_TRUE(postsSection(rig.view).isHidden());

    rig.view.searchField().clear();
    EXPECT_NE(rig.view.authorsCardTitle(), QStringLiteral("Search results"));
    EXPECT_FALSE(postsSection(rig.view).isHidden());
    rig.ground.settle();
    nextTurns();
    EXPECT_NE(rig.view.authorsCardTitle(), QStringLiteral("Search results"));

    // Return runs the same search once more.
    rig.type(QStringLiteral("bob"));
    rig.ground.settle();
    rig.ground.standIn().clearRequests();
    Q_EMIT rig.view.searchField().returnPressed();
    rig.ground.settle();
    EXPECT_EQ(requestsTo(rig.ground, "/v1/authors"), std::vector<std::string>{"/v1/authors?q=bob"});
}

TEST(Discover, FollowingOnlyAsksForTheFollowedWritersPosts) {
    qtTestApplication();
    DiscoverGround rig;
    rig.ground.postAsBob("Rain", "<p>Words.</p>");
    rig.show();
    ASSERT_EQ(rig.view.postCards().size(), 1u);

    rig.ground.standIn().clearRequests();
    rig.view.followingOnly().setChecked(true);
    rig.ground.settle();
    nextTurns();
    EXPECT_TRUE(rig.ground.state().discoverFollowingOnly());
    EXPECT_EQ(requestsTo(rig.ground, "/v1/discover/posts"),
              std::vector<std::string>{"/v1/discover/posts?scope=following"});
    ASSERT_NE(rig.view.emptyFeedLabel(), nullptr);
    EXPECT_EQ(rig.view.emptyFeedLabel()->text(),
              QStringLiteral("No posts from writers you follow yet."));
}

// The reader's like reloads the feed behind it; closing the reader reloads nothing.
TEST(Discover, ALikeInTheReaderReloadsTheFeedAndClosingDoesNot) {
    qtTestApplication();
    DiscoverGround rig;
    rig.ground.postAsBob("Rain", "<p>Words.</p>");
    rig.show();
    ASSERT_EQ(rig.view.postCards().size(), 1u);

    auto* readArea = rig.view.postCards().front()->findChild<QWidget*>("postCardReadArea");
    ASSERT_NE(readArea, nullptr);
    QTest::mouseClick(readArea, Qt::LeftButton);
    ASSERT_NE(rig.view.reader(), nullptr);
    rig.ground.settle();

    rig.ground.standIn().clearRequests();
    rig.view.reader()->like();
    rig.ground.settle();
    nextTurns();
    EXPECT_EQ(requestsTo(rig.ground, "/v1/discover/posts").size(), 1u);
    EXPECT_EQ(rig.view.postCards().size(), 1u);

    rig.ground.standIn().clearRequests();
    rig.view.reader()->reject();
    rig.ground.settle();
    nextTurns();
    EXPECT_EQ(rig.view.reader(), nullptr);
    EXPECT_FALSE(rig.view.model().readingPost().has_value());
    EXPECT_TRUE(requestsTo(rig.ground, "/v1/discover/posts").empty());
}

TEST(Discover, AWriterWithAUsernameOpensTheAuthorPageAndOneWithoutDoesNothing) {
    qtTestApplication();
    DiscoverGround rig;
    rig.show();
    rig.type(QStringLiteral("bob"));
    rig.ground.settle();
    nextTurns();
    const auto rows = rig.view.authorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()->objectName(), QStringLiteral("authorRow"));
    EXPECT_EQ(rows.front()->cursor().shape(), Qt::PointingHandCursor);

    AuthorSummary nameless;
    nameless.displayName = "No Name";
    rig.view.model().openAuthor(nameless);
    nameless.username = "";
    rig.view.model().openAuthor(nameless);
    EXPECT_FALSE(rig.ground.state().viewedAuthorUsername().has_value());

    QTest::mouseClick(rows.front(), Qt::LeftButton, {}, QPoint(rows.front()->width() - 4, 4));
    EXPECT_EQ(rig.ground.state().viewedAuthorUsername(), std::optional<std::string>("bob"));
}

TEST(Discover, SignedOutOnlyTheHeaderTheFieldAndTheEmptyFeed) {
    qtTestApplication();
    DiscoverGround rig;
    rig.ground.postAsBob("Rain", "<p>Words.</p>");
    rig.ground.state().signOutAccount();
    rig.ground.settle();
    rig.show();
    rig.type(QStringLiteral("bob"));
    rig.ground.settle();
    nextTurns();

    EXPECT_TRUE(rig.view.searchField().isVisibleTo(&rig.view));
    EXPECT_TRUE(rig.view.authorsCardTitle().isEmpty());
    EXPECT_EQ(visibleTexts(rig.view, QStringLiteral("postsHeader")),
              QStringList{"Posts you may like"});
    ASSERT_NE(rig.view.emptyFeedLabel(), nullptr);
    EXPECT_EQ(rig.view.emptyFeedLabel()->text(), QStringLiteral("No posts to discover yet."));
    EXPECT_TRUE(rig.view.postCards().empty());

    // The column takes its full width on a wide page, the switch its trailing edge.
    auto* column = rig.view.findChild<QWidget*>(QStringLiteral("discoverColumn"));
    EXPECT_EQ(column->width(), DiscoverView::kColumnWidth);
    QWidget& toggle = rig.view.followingOnly();
    EXPECT_EQ(toggle.mapTo(column, QPoint(toggle.width(), 0)).x(), column->width());
    saveArtifact(grab(rig.view), QStringLiteral("discover-signed-out"));
}

// The suggestions come in after the page has shown, and their rows are built then: Tab still
// reads the page top to bottom, the rows before the feed's switch rather than after it.
TEST(Discover, TabFollowsTheReadingOrderOnceTheSuggestionsCome) {
    qtTestApplication();
    DiscoverGround rig;
    rig.ground.makeWriter("dana@example.com", "dana", "Dana Cole");
    rig.ground.postAsBob("Rain", "<p>Words.</p>");
    rig.view.resize(1280, 900);
    rig.view.show();
    rig.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.view));
    ASSERT_TRUE(rig.view.authorRows().empty());
    rig.ground.settle();
    nextTurns();
    ASSERT_EQ(rig.view.authorsCardTitle(), QStringLiteral("Accounts you may like"));
    ASSERT_FALSE(rig.view.authorRows().empty());
    ASSERT_FALSE(rig.view.postCards().empty());

    EXPECT_EQ(tabOrderOutOfReadingOrder(rig.view), std::vector<std::string>{});
}

// A writer's row is a button with no text of its own: a screen reader hears what it shows, the
// name and the username, and pressing it opens the writer as a click does.
TEST(Discover, AWritersRowIsAButtonNamedByWhatItShows) {
    qtTestApplication();
    DiscoverGround rig;
    rig.show();
    rig.type(QStringLiteral("bob"));
    rig.ground.settle();
    nextTurns();
    const std::vector<QAbstractButton*> rows = rig.view.authorRows();
    ASSERT_EQ(rows.size(), 1u);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows.front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::Button);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Bob Stone, @bob"));
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rig.ground.state().viewedAuthorUsername(), std::optional<std::string>("bob"));
}

// Sets the application palette, so that widgets made now take it, and puts the light one back.
struct ApplicationScheme {
    explicit ApplicationScheme(app::design::ColorScheme scheme) {
        QApplication::setPalette(app::design::paletteFor(scheme));
    }
    ~ApplicationScheme() { QApplication::setPalette(app::design::lightPalette()); }
};

TEST(Discover, Pictures) {
    qtTestApplication();
    StandInFixture ground;
    ground.makeWriter("dana@example.com", "dana", "Dana Cole");
    ground.postAsBob("Rain", "<p>Words about rain, and then <b>more</b> words.</p>");
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const ApplicationScheme applied(scheme);
        const QString suffix =
            scheme == app::design::ColorScheme::dark ? QStringLiteral("-dark") : QString();
        DiscoverView view(ground.state());
        showScreen(view);
        ground.settle();
        nextTurns();
        ASSERT_FALSE(view.authorRows().empty());
        saveArtifact(grab(view), QStringLiteral("discover-signed-in") + suffix);

        view.searchField().setText(QStringLiteral("an"));
        ground.settle();
        nextTurns();
        saveArtifact(grab(view), QStringLiteral("discover-search-results") + suffix);

        view.searchField().setText(QStringLiteral("zzz"));
        view.followingOnly().setChecked(true);
        ground.settle();
        nextTurns();
        saveArtifact(grab(view), QStringLiteral("discover-empty") + suffix);
        view.followingOnly().setChecked(false);
        ground.settle();
    }
}

}  // namespace
}  // namespace lexmoor::testing
