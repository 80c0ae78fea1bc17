// Text that comes from the service (names, bios, titles, messages, errors) is shown as the text it
// is: every screen that shows it is built with markup in every such field, and no label reads it
// as rich text or loads the picture it names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/StandInFixture.h"
#include "community/Post.h"
#include "design/BrandedSheet.h"
#include "model/Json.h"
#include "screens/community/CommunityView.h"
#include "screens/community/NotificationsView.h"
#include "screens/discover/DiscoverView.h"
#include "screens/profiles/AuthorPageView.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/CommunityProfileView.h"
#include "screens/profiles/PostReaderView.h"
#include "shell/AppState.h"
#include "shell/views/AccountView.h"
#include "shell/views/SignInFlowView.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

// A picture in a colour no screen draws: found in a grab, it was loaded from the markup.
const QColor kMarkerInk(0x12, 0xef, 0x34);

// Markup naming a local picture, written once per test.
struct Markup {
    Markup() {
        qtTestApplication();
        EXPECT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("marker.png"));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(kMarkerInk);
        EXPECT_TRUE(picture.save(path));
        text = QStringLiteral("<b>x</b><img src=\"") + QUrl::fromLocalFile(path).toString() +
               QStringLiteral("\">");
    }
    std::string std() const { return text.toStdString(); }

    QTemporaryDir folder;
    QString text;
};

bool showsMarker(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kMarkerInk) {
                return true;
            }
        }
    }
    return false;
}

// Walks every visible label under `root` (the sheets and dialogs it opened included): each one
// that shows text shows it plain. Returns how many showed the markup, so a case can tell that
// its text did reach the screen.
int expectPlainLabels(QWidget& root, const QString& markup) {
    int shown = 0;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << "label " << label->objectName().toStdString() << ": " << label->text().toStdString();
        shown += label->text().contains(markup) ? 1 : 0;
    }
    EXPECT_FALSE(showsMarker(root)) << "the picture was loaded";
    for (QDialog* dialog : root.findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            EXPECT_FALSE(showsMarker(*dialog)) << "the picture was loaded in a sheet";
        }
    }
    return shown;
}

// The community screens over the stand-in, with a writer whose every text is markup.
TEST(OutsideText, CommunityScreensShowServiceTextsPlain) {
    Markup markup;
    StandInFixture ground;
    const StandInFixture::Writer mallory =
        ground.makeWriter("mallory@example.com", "mallory", markup.std());
    json::Value links = json::Value::array();
    links.push_back(
        {{"label", markup.std()}, {"url", "https://mallory.example"}, {"kind", "website"}});
    ASSERT_EQ(ground
                  .send(&mallory, "PATCH", "/v1/me/profile",
                        json::Value{{"bio", markup.std()}, {"links", links}})
                  .statusCode,
              200);
    ground.send(&mallory, "POST", "/v1/me/books",
                json::Value{{"source", "https://books.example/river"}});
    ground.standIn().database().execute(
        "UPDATE books SET title = ? WHERE user_id = ?;",
        {SQLValue::text(markup.std()), SQLValue::text(mallory.userID)});
    const std::string postID = ground.postAs(mallory, markup.std(), "<p>Words.</p>");
    ground.send(&mallory, "POST", "/v1/posts/" + postID + "/comments",
                json::Value{{"body", markup.std()}});
    ground.send(&mallory, "POST", "/v1/users/" + ground.ann().username + "/follow");
    ground.standIn().database().execute("UPDATE notifications SET message = ?;",
                                        {SQLValue::text(markup.std())});
    ground.standIn().database().execute(
        "UPDATE challenges SET title = ?, description = ?;",
        {SQLValue::text(markup.std()), SQLValue::text(markup.std())});
    ground.state().refreshCommunityProfile();
    ground.settle();

    const auto settled = [&](QWidget& screen) {
        for (int round = 0; round < 6; ++round) {
            ground.settle();
            nextTurns();
        }
        return expectPlainLabels(screen, markup.text);
    };

    {
        SCOPED_TRACE("community hub");
        app::screens::CommunityView hub(ground.state());
        showScreen(hub);
        EXPECT_GT(settled(hub), 0);
    }
    {
        SCOPED_TRACE("notifications");
        QWidget parent;
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.resize(900, 700);
        parent.show();
        auto* sheet = new app::screens::NotificationsView(ground.state(), &parent);
        sheet->open();
        EXPECT_GT(settled(parent), 0);
    }
    {
        SCOPED_TRACE("discover");
        app::screens::DiscoverView discover(ground.state());
        showScreen(discover);
        EXPECT_GT(settled(discover), 0);
    }
    {
        SCOPED_TRACE("author page");
        app::screens::AuthorPageView page(ground.state(), mallory.username, false);
        showScreen(page);
        EXPECT_GT(settled(page), 0);
    }
    {
        SCOPED_TRACE("another writer's card");
        app::screens::CommunityProfileView card(ground.state(), mallory.username, std::nullopt,
                                                std::nullopt, 0, false);
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.show();
        EXPECT_GT(settled(card), 0);
    }
    {
        SCOPED_TRACE("post reader");
        Post post;
        post.id = postID;
        post.title = markup.std();
        post.author.username = mallory.username;
        post.author.displayName = markup.std();
        QWidget parent;
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.resize(900, 700);
        parent.show();
        auto* reader = new app::screens::PostReaderView(ground.state(), post, {}, &parent);
        reader->open();
        EXPECT_GT(settled(parent), 0);
    }
    {
        SCOPED_TRACE("profile editor's refusal");
        QWidget parent;
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.resize(900, 900);
        parent.show();
        QPointer<app::design::BrandedSheet> sheet =
            app::screens::CommunityProfileEditor::present(ground.state(), &parent);
        ground.standIn().failNext("PATCH", "/v1/me/profile", 400, "refused", markup.std());
        sheet->findChild<app::screens::CommunityProfileEditor*>()->save();
        EXPECT_GT(settled(parent), 0);
    }
}

std::string envelope(const std::string& message) {
    json::Value error = json::Value::object();
    error["code"] = "refused";
    error["message"] = message;
    json::Value body = json::Value::object();
    body["error"] = error;
    return json::dump(body);
}

// The sign-in's error and the account's problem are the service's own words.
TEST(OutsideText, SignInAndAccountErrorsShowPlain) {
    Markup markup;
    {
        SCOPED_TRACE("sign-in error");
        AppStateHarness harness;
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            ScriptedTransport::Answer(HTTPResponse{400, envelope(markup.std())}));
        app::AppState& state = harness.make();
        app::views::SignInFlowView view(state);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(600, 300);
        view.show();
        state.start();
        harness.settle();
        state.beginDeviceSignIn();
        harness.settle();
        nextTurns();
        ASSERT_TRUE(state.deviceSignInError().has_value());
        EXPECT_GT(expectPlainLabels(view, markup.text), 0);
    }
    {
        SCOPED_TRACE("account problem");
        AppStateHarness harness;
        harness.secrets->set("token", AccountService::kTokenKey);
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            ScriptedTransport::Answer(HTTPResponse{500, envelope(markup.std())}));
        app::AppState& state = harness.make();
        app::views::AccountView view(state);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(900, 700);
        view.show();
        state.start();
        harness.settle();
        nextTurns();
        EXPECT_GT(expectPlainLabels(view, markup.text), 0);
    }
}

}  // namespace
}  // namespace lexmoor::testing
