#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

#include "app/AppStateHarness.h"
#include "app/posts/PostTestSupport.h"
#include "design/TextStyle.h"
#include "screens/profiles/RichTextBody.h"

namespace lexmoor::testing {
namespace {

using app::screens::RichTextBody;

const QString kLong = QStringLiteral(
    "<p>The rain came down over the harbour all night, and the boats knocked against each "
    "other like tired animals waiting to be let in from the cold and the dark.</p>");

TEST(RichTextBody, HeightFollowsTheWidthAndAnEmptyBodyIsOneEmptyLinePlusTheInsets) {
    StandInFixture ground;
    RichTextBody body(ground.state());
    body.setFragment(kLong);
    const int narrow = body.heightForWidth(200);
    const int wide = body.heightForWidth(800);
    EXPECT_GT(narrow, body.heightForWidth(400));
    EXPECT_LT(wide, body.heightForWidth(400));

    body.setFragment(QString());
    QTextDocument empty;
    empty.setDefaultFont(app::design::font(app::design::TextStyle::body));
    empty.setDocumentMargin(0);
    empty.setTextWidth(400);
    EXPECT_EQ(body.heightForWidth(400), static_cast<int>(std::ceil(empty.size().height())) + 4);
}

TEST(RichTextBody, RebuildsOnlyWhenTheFragmentChanges) {
    StandInFixture ground;
    RichTextBody body(ground.state());
    body.setFragment(kLong);
    body.setFragment(kLong);
    EXPECT_EQ(body.buildsForTesting(), 1);
    body.setFragment(QStringLiteral("<p>Other.</p>"));
    EXPECT_EQ(body.buildsForTesting(), 2);
}

TEST(RichTextBody, SelectsAndCopiesButTypingChangesNothing) {
    StandInFixture ground;
    RichTextBody body(ground.state());
    body.setFragment(QStringLiteral("<p>Copy <b>me</b>.</p>"));
    body.resize(400, body.heightForWidth(400));
    body.show();
    body.setFocus();
    QTest::keyClick(&body, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&body, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Copy me."));
    QTest::keyClicks(&body, QStringLiteral("xyz"));
    QTest::keyClick(&body, Qt::Key_Backspace);
    EXPECT_EQ(body.toPlainText(), QStringLiteral("Copy me."));
}

// A click on a link goes to the browser through the state's opener, once; an address of
// another scheme never leaves the view.
TEST(RichTextBody, ALinkClickOpensTheWebAddressOnceAndNothingElse) {
    StandInFixture ground;
    RichTextBody body(ground.state());
    body.setFragment(
        QStringLiteral("<p><a href=\"https://example.com/story\">read the whole story</a></p>"));
    body.setAttribute(Qt::WA_DontShowOnScreen);
    body.resize(400, body.heightForWidth(400));
    body.show();
    QCoreApplication::processEvents();
    QTextCursor inside(body.document());
    inside.setPosition(4);
    const QPoint point = body.cursorRect(inside).center();
    QTest::mouseClick(body.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(ground.urlOpener().opened, std::vector<std::string>{"https://example.com/story"});

    Q_EMIT body.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    Q_EMIT body.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(ground.urlOpener().opened.size(), 1u);
    EXPECT_EQ(body.resourceRequestsForTesting(), 0);
}

}  // namespace
}  // namespace lexmoor::testing
