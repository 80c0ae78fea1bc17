#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppStateHarness.h"
#include "app/posts/PostTestSupport.h"
#include "app/support/Grab.h"
#include "design/ColorScheme.h"
#include "screens/profiles/PostCard.h"
#include "screens/profiles/PostWords.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::PostCard;
using app::screens::PostPreview;

QString words(int count, const QString& word = QStringLiteral("word")) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << word;
    }
    return list.join(QLatin1Char(' '));
}

void setLimit(app::AppState& state, std::optional<std::int64_t> limit) {
    state.changeSettings(
        [limit](UserSettings& settings) { settings.postPreviewWordLimit = limit; });
}

TEST(PostCard, TheWordLimitIsTwoHundredUnsetAndAtLeastOne) {
    StandInFixture ground;
    struct Case {
        std::optional<std::int64_t> stored;
        std::int64_t limit;
    };
    const Post post =
        hostPost("p-limit", "Limit", "<p>" + words(250).toStdString() + "</p>", ground.bob());
    for (const Case& c : {Case{std::nullopt, 200}, Case{0, 1}, Case{-3, 1}, Case{7, 7}}) {
        SCOPED_TRACE(c.limit);
        setLimit(ground.state(), c.stored);
        PostCard card(ground.state(), post, true, [] {});
        EXPECT_EQ(card.wordLimit(), c.limit);
        EXPECT_EQ(app::screens::PostWords::count(card.preview().text()), c.limit + 1)
            << "the words and the ellipsis";
    }
}

TEST(PostCard, CutsTheRichAndThePlainPreviewAsTheirOwn) {
    StandInFixture ground;
    setLimit(ground.state(), 3);
    struct Case {
        const char* name;
        std::optional<std::string> html;
        std::optional<std::string> excerpt;
        PostPreview::Kind kind;
        QString text;
    };
    const Case cases[] = {
        {"N words whole", "<p>one two three</p>", std::nullopt, PostPreview::Kind::rich,
         QStringLiteral("one two three")},
        {"N + 1 keeps the whitespace", "<p>one two three four</p>", std::nullopt,
         PostPreview::Kind::rich, QStringLiteral("one two three \u2026")},
        {"a paragraph break stays before the ellipsis", "<p>one two three</p><p>four</p>",
         std::nullopt, PostPreview::Kind::rich, QStringLiteral("one two three\u2028\u2026")},
        {"excerpt N + 1 has none", std::nullopt, "one two three four", PostPreview::Kind::plain,
         QStringLiteral("one two three\u2026")},
        {"empty html falls back to the excerpt", "", "one two", PostPreview::Kind::plain,
         QStringLiteral("one two")},
        {"html reading empty does not", "<p><img src=\"x.png\"></p>", "one two",
         PostPreview::Kind::rich, QString()},
        {"neither", std::nullopt, std::nullopt, PostPreview::Kind::none, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Post post = hostPost(std::string("p-") + c.name, "T", c.html, ground.bob());
        post.excerpt = c.excerpt;
        PostCard card(ground.state(), post, false, [] {});
        EXPECT_EQ(card.preview().kind, c.kind);
        EXPECT_EQ(card.preview().text(), c.text);
    }
}

TEST(PostCard, ShowsServiceTextLiterallyAndTheCountsWithPluralWords) {
    StandInFixture ground;
    Post post = hostPost("p-literal", "<b>x</b>", "<p>word</p>", ground.bob());
    post.author.displayName = "R&D";
    post.wordCount = 1;
    post.likes = 1;
    post.comments = 1;
    post.views = 12345;
    PostCard card(ground.state(), post, true, [] {});
    EXPECT_EQ(card.titleLabel().text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(card.titleLabel().textFormat(), Qt::PlainText);
    ASSERT_NE(card.authorNameLabel(), nullptr);
    EXPECT_EQ(card.authorNameLabel()->text(), QStringLiteral("R&D"));
    EXPECT_EQ(card.authorNameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.usernameLabel()->text(), QStringLiteral("@bob"));
    EXPECT_EQ(card.metaLabel().text(),
              QStringLiteral("1 word \u00b7 1 like \u00b7 1 comment \u00b7 12345 views"));
    EXPECT_EQ(card.deleteButton(), nullptr);
}

TEST(PostCard, AClickAnywhereInTheReadAreaReadsAndTheTrashDeletes) {
    StandInFixture ground;
    int reads = 0;
    int deletes = 0;
    PostCard card(
        ground.state(), hostPost("p-click", "Short", "<p>Tiny.</p>", ground.bob()), false,
        [&] { ++reads; }, [&] { ++deletes; });
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.resize(700, card.sizeHint().height());
    card.show();
    QCoreApplication::processEvents();
    // Empty space to the right of the short title.
    QWidget& area = card.readArea();
    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(area.width() - 4, 4));
    // On the preview's text, whose links are inert.
    QWidget* preview = card.findChild<QWidget*>(QStringLiteral("postCardPreview"));
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(deletes, 0);
    ASSERT_NE(card.deleteButton(), nullptr);
    EXPECT_EQ(card.deleteButton()->toolTip().contains(QStringLiteral("Delete post")), true);
    card.deleteButton()->click();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(reads, 2);
}

// Every card of a list has a trash button and a read area: each names its post, by its title
// as typed, else by its first words, so that two cards never sound alike. The trash shows the
// same words as its tooltip, as the characters typed, and its description is no second text.
TEST(PostCard, TheTrashAndTheReadAreaNameTheirPost) {
    StandInFixture ground;
    const struct {
        const char* title;
        std::optional<std::string> html;
        const char* area;
        const char* trash;
    } cases[] = {
        {"Rain", "<p>Words about rain.</p>", "Rain", "Delete post Rain"},
        {"  A & <b>B</b>  ", std::nullopt, "A & <b>B</b>", "Delete post A & <b>B</b>"},
        {"", "<p>The harbour at dawn,</p><p>and the boats going out one by one.</p>",
         "The harbour at dawn, and the", "Delete post The harbour at dawn, and the"},
        {" ", std::nullopt, "Untitled post", "Delete untitled post"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PostCard card(
            ground.state(), hostPost("p-named", c.title, c.html, ground.bob()), false, [] {},
            [] {});
        EXPECT_EQ(card.readArea().accessibleName(), QString::fromUtf8(c.area));
        QToolButton* trash = card.deleteButton();
        ASSERT_NE(trash, nullptr);
        const QString deletes = QString::fromUtf8(c.trash);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(trash);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::Button);
        EXPECT_EQ(heard->text(QAccessible::Name), deletes);
        EXPECT_EQ(heard->text(QAccessible::Description), deletes);
        QTextDocument tip;
        tip.setHtml(trash->toolTip());
        EXPECT_EQ(tip.toPlainText(), deletes);
    }
}

// Tab reaches the read area, and Return, Enter (the main one or the keypad's) or Space read the
// post as a click does; with a modifier the key is left to others.
TEST(PostCard, TheKeysReadThePostAsAClickDoes) {
    StandInFixture ground;
    int reads = 0;
    PostCard card(ground.state(), hostPost("p-keys", "Keys", "<p>Tiny.</p>", ground.bob()), true,
                  [&] { ++reads; });
    card.resize(700, card.sizeHint().height());
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    QWidget& area = card.readArea();
    EXPECT_EQ(area.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    area.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(area.hasFocus());
    QTest::keyClick(&area, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(reads, 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                {Qt::Key_Enter, Qt::NoModifier, "Enter"},
                {Qt::Key_Enter, Qt::KeypadModifier, "the keypad's Enter"},
                {Qt::Key_Space, Qt::NoModifier, "Space"}};
    for (const auto& [key, modifiers, name] : keys) {
        SCOPED_TRACE(name);
        const int before = reads;
        QTest::keyClick(&area, key, modifiers);
        EXPECT_EQ(reads, before + 1);
    }
    // A screen reader hears a button named by the post, and presses it as the keys do.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Keys"));
    ASSERT_NE(spoken->actionInterface(), nullptr);
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(reads, 5);
}

// A feed as the discover page shows it: cards built once, repainted often.
TEST(PostCard, RepaintingAFeedParsesNoFragmentAndReloadingTheSamePostsNeitherDoes) {
    StandInFixture ground;
    QWidget feed;
    auto* column = new QVBoxLayout(&feed);
    column->setSpacing(12);
    std::vector<Post> posts;
    for (int i = 0; i < 50; ++i) {
        Post post = hostPost("feed-" + std::to_string(i), "Story " + std::to_string(i),
                             "<p>Some <b>bold</b> and <a href=\"https://example.com\">linked</a> "
                             "words, number " +
                                 std::to_string(i) + ".</p>",
                             ground.bob());
        post.wordCount = 7;
        posts.push_back(post);
        column->addWidget(new PostCard(ground.state(), post, true, [] {}));
    }
    feed.setAttribute(Qt::WA_DontShowOnScreen);
    feed.resize(800, 600);
    feed.show();
    QCoreApplication::processEvents();
    const std::int64_t parsed = PostCard::fragmentsParsedForTesting();
    for (int i = 0; i < 100; ++i) {
        feed.repaint();
    }
    EXPECT_EQ(PostCard::fragmentsParsedForTesting(), parsed);
    PostCard again(ground.state(), posts.front(), true, [] {});
    EXPECT_EQ(PostCard::fragmentsParsedForTesting(), parsed);
}

TEST(PostCard, FeedPictures) {
    StandInFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        QWidget feed;
        feed.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&feed);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        Post first = hostPost("grab-1", "The lighthouse keeper",
                              "<p>Every night she climbed the <b>ninety-one</b> steps, and every "
                              "night the sea had <i>something new</i> to say. "
                              "<a href=\"https://example.com\">Read more of her</a> in the "
                              "log.</p><p>Second paragraph with more words.</p>",
                              ground.bob());
        first.wordCount = 31;
        first.likes = 4;
        first.comments = 2;
        first.views = 120;
        Post second = hostPost("grab-2", "<b>Not bold</b> & friends", std::nullopt, ground.bob());
        second.author.penName = "R&D Writer";
        second.author.username.reset();
        second.excerpt = "A plain excerpt from an older post without a body fragment.";
        column->addWidget(new PostCard(ground.state(), first, true, [] {}));
        column->addWidget(new PostCard(ground.state(), second, true, [] {}));
        column->addWidget(new PostCard(
            ground.state(), first, false, [] {}, [] {}));
        column->addStretch(1);
        const QImage picture = grab(feed, {760, 620});
        saveArtifact(picture, scheme == app::design::ColorScheme::light
                                  ? QStringLiteral("posts-feed-light")
                                  : QStringLiteral("posts-feed-dark"));
    }
    QApplication::setPalette(app::design::lightPalette());
}

}  // namespace
}  // namespace lexmoor::testing
