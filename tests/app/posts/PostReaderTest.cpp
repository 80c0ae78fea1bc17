#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/AppStateHarness.h"
#include "app/posts/PostTestSupport.h"
#include "app/support/Grab.h"
#include "community/RemoteImageLoader.h"
#include "design/BrandButton.h"
#include "design/ColorScheme.h"
#include "screens/profiles/PostReaderView.h"
#include "screens/profiles/RichTextBody.h"
#include "shell/AppState.h"
#include "support/StandInService.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

using app::screens::PostReaderView;

// Bob's post with two views and a like from a third writer; ann opens it (a third view).
struct BobsPost {
    explicit BobsPost(StandInFixture& ground, const std::string& html = "<p>Hello there.</p>")
        : id(ground.postAsBob("Harbour", html)), post(hostPost(id, "Harbour", html, ground.bob())) {
        ground.standIn().database().execute("UPDATE posts SET views = 2 WHERE id = ?;",
                                            {SQLValue::text(id)});
        const StandInFixture::Writer carol =
            ground.makeWriter("carol@example.com", "carol", "Carol Lane");
        ground.send(&carol, "POST", "/v1/posts/" + id + "/like");
    }
    std::string id;
    Post post;
};

TEST(PostReader, AHostileBodyShowsItsTextOnlyAndLoadsNothing) {
    StandInFixture ground;
    TemporaryFolder folder;
    const std::string png = folder.file("secret.png");
    QImage(4, 4, QImage::Format_ARGB32).save(QString::fromStdString(png));
    const std::string html =
        "<p>Before<img src=\"file://" + png +
        "\"><img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAAD"
        "UlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\"> <a href=\"javascript:alert(1)\">"
        "click</a> after</p>";
    BobsPost bobs(ground, html);
    PostReaderView reader(ground.state(), bobs.post);
    ground.settle();
    ASSERT_NE(reader.body(), nullptr);
    EXPECT_EQ(reader.body()->toPlainText(), QStringLiteral("Before click after"));
    EXPECT_EQ(reader.body()->resourceRequestsForTesting(), 0);
    EXPECT_EQ(app::community::RemoteImageLoader::shared().inFlightCount(), 0u);
    EXPECT_EQ(reader.body()->document()->allFormats().size() > 0, true);
    QTextCursor cursor(reader.body()->document());
    cursor.setPosition(8);
    EXPECT_FALSE(cursor.charFormat().isAnchor());
    EXPECT_TRUE(ground.urlOpener().opened.empty());
}

// The reader's stops a screen reader cannot name from a label beside them: the body, which takes
// the focus, by the post's title; the comment field; the scrolling page.
TEST(PostReader, TheBodyTheCommentFieldAndThePageSayWhatTheyAre) {
    StandInFixture ground;
    BobsPost bobs(ground);
    PostReaderView reader(ground.state(), bobs.post);
    ground.settle();
    const struct {
        QWidget* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        {reader.body(), QStringLiteral("Harbour"), QAccessible::StaticText},
        {reader.findChild<QLineEdit*>(QStringLiteral("postReaderCommentField")),
         QStringLiteral("Comment"), QAccessible::EditableText},
        {reader.findChild<QAbstractScrollArea*>(), QStringLiteral("Post"), QAccessible::Section},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        ASSERT_NE(test.control, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(test.control);
        EXPECT_EQ(spoken->text(QAccessible::Name), test.name);
        EXPECT_EQ(spoken->role(), test.role);
    }
}

TEST(PostReader, LoadsCountsLikesAndComments) {
    StandInFixture ground;
    BobsPost bobs(ground);
    int changes = 0;
    PostReaderView reader(ground.state(), bobs.post, [&] { ++changes; });
    ground.settle();
    EXPECT_EQ(reader.countsLabel().text(),
              QStringLiteral("3 views \u00b7 1 like \u00b7 0 comments"));
    EXPECT_EQ(reader.likeButton().text(), QStringLiteral("Like"));
    EXPECT_TRUE(reader.likeButton().isProminent());
    EXPECT_TRUE(reader.reportButton().isVisibleTo(&reader));
    EXPECT_EQ(changes, 0);

    reader.likeButton().click();
    // The button stays usable during the request; the comment button does not.
    EXPECT_TRUE(reader.likeButton().isEnabled());
    ground.settle();
    EXPECT_EQ(reader.likeButton().text(), QStringLiteral("Liked"));
    EXPECT_FALSE(reader.likeButton().isProminent());
    EXPECT_EQ(reader.countsLabel().text(),
              QStringLiteral("3 views \u00b7 2 likes \u00b7 0 comments"));
    EXPECT_EQ(changes, 1);

    QTest::keyClicks(&reader.commentField(), QStringLiteral("  hi  "));
    QTest::keyClick(&reader.commentField(), Qt::Key_Return);
    ground.settle();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM post_comments;"), 0)
        << "Return does not post";
    reader.postButton().click();
    EXPECT_FALSE(reader.postButton().isEnabled());
    ground.settle();
    EXPECT_EQ(ground.serviceText("SELECT body FROM post_comments WHERE post_id = ?;",
                                 {SQLValue::text(bobs.id)}),
              "hi");
    EXPECT_TRUE(reader.commentField().text().isEmpty());
    ASSERT_EQ(reader.commentRows().size(), 1u);
    EXPECT_EQ(reader.commentRows().front(),
              std::make_pair(QStringLiteral("Ann Reader"), QStringLiteral("hi")));
    EXPECT_EQ(reader.countsLabel().text(),
              QStringLiteral("3 views \u00b7 2 likes \u00b7 0 comments"));
    EXPECT_EQ(changes, 2);

    reader.reportButton().click();
    ground.settle();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM post_reports WHERE post_id = ?;",
                                  {SQLValue::text(bobs.id)}),
              1);
    EXPECT_EQ(changes, 2);
}

TEST(PostReader, AFailedLikeStillTellsTheHost) {
    StandInFixture ground;
    BobsPost bobs(ground);
    int changes = 0;
    PostReaderView reader(ground.state(), bobs.post, [&] { ++changes; });
    ground.settle();
    ground.standIn().failNext("POST", "/v1/posts/" + bobs.id + "/like", 500);
    reader.likeButton().click();
    ground.settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(reader.likeButton().text(), QStringLiteral("Like"));
    EXPECT_FALSE(reader.isWorking());
    EXPECT_EQ(reader.countsLabel().text(),
              QStringLiteral("3 views \u00b7 1 like \u00b7 0 comments"));
}

// Closed while a like or a comment is on its way: the answer still reaches the host, whose list
// behind the reader shows the new counts.
TEST(PostReader, AReaderClosedBeforeTheAnswerStillTellsTheHost) {
    struct Case {
        const char* name;
        const char* path;
        std::function<void(PostReaderView&)> act;
    };
    const Case cases[] = {
        {"like", "/like", [](PostReaderView& reader) { reader.likeButton().click(); }},
        {"comment", "/comments",
         [](PostReaderView& reader) {
             QTest::keyClicks(&reader.commentField(), QStringLiteral("late"));
             reader.postButton().click();
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        StandInFixture ground;
        BobsPost bobs(ground);
        int changes = 0;
        auto reader =
            std::make_unique<PostReaderView>(ground.state(), bobs.post, [&] { ++changes; });
        ground.settle();
        auto held = ground.standIn().holdNext("POST", "/v1/posts/" + bobs.id + row.path);
        row.act(*reader);
        ASSERT_TRUE(held->waitUntilArrived());
        reader.reset();
        held->release();
        ground.settle();
        EXPECT_EQ(changes, 1);
    }
}

TEST(PostReader, TheOwnPostHasNoReport) {
    StandInFixture ground;
    const std::string id = ground.postAs(ground.ann(), "Mine", "<p>Mine.</p>");
    PostReaderView reader(ground.state(), hostPost(id, "Mine", "<p>Mine.</p>", ground.ann()));
    ground.settle();
    EXPECT_TRUE(reader.displayed().viewerCanEdit);
    EXPECT_FALSE(reader.reportButton().isVisibleTo(&reader));
}

TEST(PostReader, AFailedFetchKeepsThePassedPostWithTheLoadedComments) {
    StandInFixture ground;
    BobsPost bobs(ground);
    ground.send(&ground.bob(), "POST", "/v1/posts/" + bobs.id + "/comments",
                json::Value{{"body", "<img src=x> & more"}});
    ground.standIn().failNext("GET", "/v1/posts/" + bobs.id, 500);
    Post passed = bobs.post;
    passed.title = "As the host had it";
    PostReaderView reader(ground.state(), passed);
    ground.settle();
    EXPECT_EQ(reader.titleLabel().text(), QStringLiteral("As the host had it"));
    ASSERT_EQ(reader.commentRows().size(), 1u);
    EXPECT_EQ(labelText(reader, "postReaderCommentBody"), QStringLiteral("<img src=x> & more"));
}

TEST(PostReader, APostWithoutABodySaysSo) {
    StandInFixture ground;
    BobsPost bobs(ground, "");
    PostReaderView reader(ground.state(), bobs.post);
    ground.settle();
    EXPECT_EQ(reader.body(), nullptr);
    EXPECT_TRUE(reader.emptyBodyLabel().isVisibleTo(&reader));
}

TEST(PostReader, Pictures) {
    StandInFixture ground;
    BobsPost bobs(ground,
                  "<p>The rain came down over the harbour all night, and the boats knocked "
                  "against each other <b>like tired animals</b> waiting to be let in.</p>"
                  "<p style=\"text-align: center\"><i>Morning</i> came grey and "
                  "<a href=\"https://example.com\">quiet</a>.</p>");
    ground.send(&ground.bob(), "POST", "/v1/posts/" + bobs.id + "/comments",
                json::Value{{"body", "Thanks for reading <b>this</b> & more."}});
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        PostReaderView reader(ground.state(), bobs.post);
        ground.settle();
        const QImage picture = grab(reader, {720, 700});
        saveArtifact(picture, scheme == app::design::ColorScheme::light
                                  ? QStringLiteral("posts-reader-light")
                                  : QStringLiteral("posts-reader-dark"));
    }
    QApplication::setPalette(app::design::lightPalette());
}

}  // namespace
}  // namespace lexmoor::testing
