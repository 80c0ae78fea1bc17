#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/GlassSwitch.h"
#include "fakes/FakeUrlOpener.h"
#include "model/Json.h"
#include "screens/profiles/AuthorPageModel.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::CommunityProfileEditor;

std::optional<QByteArray> smallPNG(const app::WriterCardData&) {
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bodies the stand-in received for one method and path, parsed.
std::vector<json::Value> bodiesOf(const StandInFixture& ground, const std::string& method,
                                  const std::string& path) {
    std::vector<json::Value> bodies;
    for (const auto& request : ground.standIn().requests()) {
        if (request.method == method &&
            request.target.substr(0, request.target.find('?')) == path) {
            bodies.push_back(json::parse(request.body));
        }
    }
    return bodies;
}

struct EditorSheet {
    QPointer<app::design::BrandedSheet> sheet;
    CommunityProfileEditor* editor = nullptr;
};

EditorSheet openEditor(StandInFixture& ground, QWidget& host,
                       CommunityProfileEditor::CardExporter exporter = smallPNG) {
    EditorSheet opened;
    opened.sheet = CommunityProfileEditor::present(ground.state(), &host, std::move(exporter));
    opened.editor = opened.sheet->findChild<CommunityProfileEditor*>();
    ground.processEvents();
    return opened;
}

QWidget& hostWindow(QWidget& host) {
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(900, 900);
    host.show();
    return host;
}

TEST(CommunityProfileEditor, WithoutAProfileSavesExactlyTheNineDefaults) {
    qtTestApplication();
    StandInFixture ground;
    ground.state().signOutAccount();
    ground.settle();
    ground.state().refreshCommunityProfile();
    ground.settle();
    ASSERT_FALSE(ground.state().myProfile().has_value());
    ground.standIn().clearRequests();

    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    EXPECT_EQ(editor.usernameField().text(), QString());
    EXPECT_EQ(editor.profileVisibilityPicker().currentText(), QStringLiteral("Public"));
    EXPECT_EQ(editor.statsVisibilityPicker().currentText(), QStringLiteral("Private"));
    EXPECT_EQ(editor.leaderboardVisibilityPicker().currentText(), QStringLiteral("Off"));
    EXPECT_TRUE(editor.allowFollowingToggle().isChecked());
    EXPECT_FALSE(editor.analyticsToggle().isChecked());
    EXPECT_FALSE(editor.gravatarButton().isEnabled());
    EXPECT_FALSE(editor.changeButton().isEnabled());

    editor.save();
    ground.settle();
    const auto bodies = bodiesOf(ground, "PATCH", "/v1/me/profile");
    ASSERT_EQ(bodies.size(), 1u);
    const json::Value expected{{"display_name", ""},
                               {"pen_name", ""},
                               {"bio", ""},
                               {"avatar_url", ""},
                               {"profile_visibility", "public"},
                               {"stats_visibility", "private"},
                               {"leaderboard_visibility", "off"},
                               {"allow_following", true},
                               {"analytics_enabled", false}};
    EXPECT_EQ(bodies.front(), expected);
    // Signed out the service refuses; its message shows and the sheet stays.
    EXPECT_TRUE(editor.messageLabel().isVisibleTo(&editor));
    EXPECT_FALSE(editor.messageLabel().text().isEmpty());
    EXPECT_FALSE(opened.sheet.isNull());
}

TEST(CommunityProfileEditor, AStoredValueOutsideTheOptionsGoesBackUnchangedAndItsRefusalShows) {
    qtTestApplication();
    StandInFixture ground;
    ground.serviceText("UPDATE profiles SET stats_visibility = 'friends' WHERE user_id = ?;",
                       {SQLValue::text(ground.ann().userID)});
    ground.state().refreshCommunityProfile();
    ground.settle();
    ASSERT_EQ(ground.state().myProfile()->statsVisibility, "friends");
    ground.standIn().clearRequests();

    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    EXPECT_EQ(editor.statsVisibilityPicker().currentIndex(), -1);
    editor.displayNameField().setText(QStringLiteral("  Ann R.  "));
    editor.bioField().setPlainText(QString());
    editor.penNameField().setText(QStringLiteral("A & <b>R</b>"));
    editor.saveButton().click();
    EXPECT_FALSE(editor.saveButton().isEnabled());
    ground.settle();

    const auto bodies = bodiesOf(ground, "PATCH", "/v1/me/profile");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.front().at("stats_visibility"), "friends");
    EXPECT_EQ(bodies.front().at("display_name"), "  Ann R.  ");
    EXPECT_EQ(bodies.front().at("bio"), "");
    EXPECT_FALSE(bodies.front().contains("links"));
    EXPECT_FALSE(bodies.front().contains("username"));
    EXPECT_EQ(editor.messageLabel().text(), QStringLiteral("Unknown statistics visibility."));
    EXPECT_TRUE(editor.saveButton().isEnabled());
    EXPECT_FALSE(opened.sheet.isNull());
    EXPECT_EQ(editor.displayNameField().text(), QStringLiteral("  Ann R.  "));
    EXPECT_EQ(editor.penNameField().text(), QStringLiteral("A & <b>R</b>"));

    // Picking an option replaces the stored value; the save then closes the sheet and the
    // service's profile is the state's.
    editor.statsVisibilityPicker().setCurrentIndex(1);
    Q_EMIT editor.statsVisibilityPicker().activated(1);
    editor.save();
    ground.settle();
    EXPECT_TRUE(opened.sheet.isNull() || !opened.sheet->isVisible());
    ASSERT_TRUE(ground.state().myProfile().has_value());
    EXPECT_EQ(ground.state().myProfile()->statsVisibility, "followers");
    EXPECT_EQ(ground.state().myProfile()->displayName, "  Ann R.  ");
    EXPECT_EQ(ground.state().myProfile()->bio.value_or("absent"), "");
}

TEST(CommunityProfileEditor, AFailedSaveKeepsTheSheetAndEveryEdit) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    editor.avatarURLField().setText(QStringLiteral("https://example.com/a.png"));
    editor.analyticsToggle().setChecked(true);
    ground.standIn().failNext("PATCH", "/v1/me/profile", 500, "server_error", "Try later.");
    editor.save();
    ground.settle();
    ASSERT_FALSE(opened.sheet.isNull());
    EXPECT_TRUE(opened.sheet->isVisible());
    EXPECT_EQ(editor.messageLabel().text(), QStringLiteral("Try later."));
    EXPECT_EQ(editor.avatarURLField().text(), QStringLiteral("https://example.com/a.png"));
    EXPECT_TRUE(editor.analyticsToggle().isChecked());
    EXPECT_FALSE(ground.state().myProfile()->analyticsEnabled);

    const QImage picture = grab(*opened.sheet, opened.sheet->size());
    saveArtifact(picture, QStringLiteral("profiles-editor"));
}

TEST(CommunityProfileEditor, UsernamesAreSentTrimmedAndTheCurrentNameCannotBeResent) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    EXPECT_EQ(editor.usernameField().text(), QStringLiteral("ann"));

    struct Case {
        QString typed;
        bool enabled;
    };
    const Case cases[] = {
        {QStringLiteral("ann"), false}, {QStringLiteral("ann "), true},
        {QStringLiteral("   "), false}, {QStringLiteral("\t\u00a0"), false},
        {QStringLiteral("Ann"), true},  {QStringLiteral(" ann2 "), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        editor.usernameField().setText(c.typed);
        EXPECT_EQ(editor.changeButton().isEnabled(), c.enabled);
    }

    ground.standIn().clearRequests();
    editor.changeUsername();
    ground.settle();
    const auto bodies = bodiesOf(ground, "POST", "/v1/me/username");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.front().at("username"), "ann2");
    EXPECT_EQ(ground.state().myProfile()->username, "ann2");
    EXPECT_EQ(editor.usernameField().text(), QStringLiteral(" ann2 "));
    EXPECT_FALSE(editor.messageLabel().isVisibleTo(&editor));
    EXPECT_FALSE(editor.usernameMessageLabel().isVisibleTo(&editor));

    // The current name with a trailing space may be sent: trimmed, it is the current name.
    editor.usernameField().setText(QStringLiteral("ann2 "));
    EXPECT_TRUE(editor.changeButton().isEnabled());
    editor.usernameField().setText(QStringLiteral("bob"));
    editor.changeUsername();
    ground.settle();
    // Said beside the field it is about, not under the form.
    EXPECT_EQ(editor.usernameMessageLabel().text(), QStringLiteral("This username is taken."));
    EXPECT_TRUE(editor.usernameMessageLabel().isVisibleTo(&editor));
    EXPECT_FALSE(editor.messageLabel().isVisibleTo(&editor));
}

TEST(CommunityProfileEditor, TheWriterCardRowFollowsTheProfileAndARenderFailureSendsNothing) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    hostWindow(host);
    {
        EditorSheet failing = openEditor(
            ground, host,
            [](const app::WriterCardData&) -> std::optional<QByteArray> { return std::nullopt; });
        ground.standIn().clearRequests();
        failing.editor->linkPreviewButton().click();
        ground.settle();
        EXPECT_EQ(failing.editor->linkPreviewMessageLabel().text(),
                  QStringLiteral("Couldn't render your writer card."));
        EXPECT_TRUE(bodiesOf(ground, "POST", "/v1/me/og-image").empty());
        failing.editor->cancelButton().click();
        ground.processEvents();
    }

    EditorSheet opened = openEditor(ground, host);
    CommunityProfileEditor& editor = *opened.editor;
    EXPECT_EQ(editor.linkPreviewLabel().text(),
              QStringLiteral("Link previews use the default image."));
    EXPECT_EQ(editor.linkPreviewButton().text(), QStringLiteral("Use writer card"));
    editor.linkPreviewButton().click();
    ground.settle();
    const auto uploads = bodiesOf(ground, "POST", "/v1/me/og-image");
    ASSERT_EQ(uploads.size(), 1u);
    const QByteArray sent =
        QByteArray::fromStdString(uploads.front().at("image_base64").get<std::string>());
    EXPECT_EQ(sent, smallPNG({})->toBase64());
    EXPECT_EQ(sent.size() % 4, 0);
    EXPECT_TRUE(ground.state().myProfile()->ogImageURL.has_value());
    EXPECT_EQ(editor.linkPreviewLabel().text(),
              QStringLiteral("Your writer card is used for link previews."));
    EXPECT_EQ(editor.linkPreviewButton().text(), QStringLiteral("Remove card image"));
    EXPECT_FALSE(editor.linkPreviewMessageLabel().isVisibleTo(&editor));

    editor.linkPreviewButton().click();
    ground.settle();
    EXPECT_FALSE(ground.state().myProfile()->ogImageURL.has_value());
    EXPECT_EQ(editor.linkPreviewButton().text(), QStringLiteral("Use writer card"));
}

TEST(CommunityProfileEditor, GravatarOpensOnlyWhileSignedIn) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    ASSERT_TRUE(editor.gravatarButton().isEnabled());
    editor.gravatarButton().click();
    ASSERT_FALSE(ground.urlOpener().opened.empty());
    EXPECT_EQ(ground.urlOpener().opened.back(), "https://gravatar.com/profile");

    editor.cancelButton().click();
    ground.processEvents();
    EXPECT_TRUE(opened.sheet.isNull() || !opened.sheet->isVisible());
    EditorSheet again = openEditor(ground, host);
    ground.state().signOutAccount();
    ground.settle();
    EXPECT_FALSE(again.editor->gravatarButton().isEnabled());
}

// The sheet as the writer sees it, light and dark, with a profile filled in.
TEST(CommunityProfileEditor, PicturesInLightAndDark) {
    qtTestApplication();
    StandInFixture ground;
    ground.send(&ground.ann(), "PATCH", "/v1/me/profile",
                json::Value{{"pen_name", "Quill & Ink"}, {"bio", "I write at night."}});
    ground.state().refreshCommunityProfile();
    ground.settle();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const QString suffix = scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                        : QStringLiteral("light");
        ScopedApplicationScheme applied(scheme);
        QWidget host;
        EditorSheet opened = openEditor(ground, hostWindow(host));
        ASSERT_FALSE(opened.sheet.isNull());
        saveArtifact(grab(*opened.sheet, opened.sheet->size()),
                     QStringLiteral("profiles-editor-") + suffix);
    }
}

// A cleared pen name is no pen name: the writer card and the own page go back to the display
// name instead of a blank.
TEST(CommunityProfileEditor, AClearedPenNameGivesTheDisplayNameBack) {
    qtTestApplication();
    StandInFixture ground;
    ground.send(&ground.ann(), "PATCH", "/v1/me/profile", json::Value{{"pen_name", "Quill"}});
    ground.state().refreshCommunityProfile();
    ground.settle();
    ASSERT_EQ(ground.state().writerCardData().displayName, "Quill");

    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    opened.editor->penNameField().setText(QStringLiteral(" \t"));
    opened.editor->save();
    ground.settle();
    const auto bodies = bodiesOf(ground, "PATCH", "/v1/me/profile");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back().value("pen_name", std::string("(absent)")), "")
        << "a blank pen name is sent as cleared";

    EXPECT_EQ(ground.state().writerCardData().displayName, ground.ann().displayName);
    app::screens::AuthorPageModel own(ground.state(), ground.ann().username, true);
    EXPECT_EQ(own.displayName(), ground.ann().displayName);
}

// Return in a one-line field neither saves nor drops anything (with Cancel as the dialog's
// default button it closed the sheet and dropped every edit): the profile is what other writers
// see, so only Save sends it, and then it sends every edit typed before the Return, the name
// claimed first; the sheet closes only once it is.
TEST(CommunityProfileEditor, ReturnInAFieldKeepsTheEditsForSave) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    editor.usernameField().setText(QStringLiteral("ann_typing"));
    editor.avatarURLField().setFocus();
    editor.avatarURLField().setText(QStringLiteral("https://example.com/a.png"));
    QTest::keyClick(&editor.avatarURLField(), Qt::Key_Return);
    ground.settle();
    EXPECT_TRUE(bodiesOf(ground, "POST", "/v1/me/username").empty());
    EXPECT_TRUE(bodiesOf(ground, "PATCH", "/v1/me/profile").empty());
    ASSERT_FALSE(opened.sheet.isNull());
    EXPECT_TRUE(opened.sheet->isVisible());

    editor.saveButton().click();
    ground.settle();
    const auto claims = bodiesOf(ground, "POST", "/v1/me/username");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims.front().at("username"), "ann_typing");
    const auto bodies = bodiesOf(ground, "PATCH", "/v1/me/profile");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.front().at("avatar_url"), "https://example.com/a.png");
    EXPECT_EQ(ground.state().myProfile()->username, "ann_typing");
    EXPECT_TRUE(opened.sheet.isNull() || !opened.sheet->isVisible());
}

// A claim by Change beside a Save on its way would race the name that Save claims: Change is
// held with Save, whatever is typed meanwhile, and comes back with the answer, whichever it is.
TEST(CommunityProfileEditor, ChangeIsHeldWhileASaveIsOnItsWay) {
    qtTestApplication();
    const struct {
        const char* answer;
        const char* typed;
        bool storedValueRefused;
    } cases[] = {
        {"saved", "ann_next", false},
        {"username refused", "bob", false},
        {"profile refused", "ann_next", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.answer);
        StandInFixture ground;
        if (row.storedValueRefused) {
            ground.serviceText(
                "UPDATE profiles SET stats_visibility = 'friends' WHERE user_id = ?;",
                {SQLValue::text(ground.ann().userID)});
            ground.state().refreshCommunityProfile();
            ground.settle();
        }
        QWidget host;
        // In a window of its own rather than its sheet, which a save taken closes.
        CommunityProfileEditor editor(ground.state(), smallPNG, &hostWindow(host));
        editor.show();
        ground.processEvents();
        editor.usernameField().setText(QString::fromLatin1(row.typed));
        ASSERT_TRUE(editor.changeButton().isEnabled());

        editor.saveButton().click();
        EXPECT_EQ(editor.saveButton().text(), QStringLiteral("Saving\u2026"));
        EXPECT_FALSE(editor.changeButton().isEnabled());
        editor.usernameField().setText(QStringLiteral("ann_meanwhile"));
        EXPECT_FALSE(editor.changeButton().isEnabled());
        editor.changeUsername();
        ground.settle();
        // The claim of the name saved alone: none for the name typed meanwhile.
        EXPECT_EQ(bodiesOf(ground, "POST", "/v1/me/username").size(), 1u);
        EXPECT_TRUE(editor.saveButton().isEnabled());
        EXPECT_TRUE(editor.changeButton().isEnabled());
    }
}

// "This username is taken." is about the name as it was sent: it stays while the field holds
// that name, by "Change" or by "Save", and goes, with the field's description, at the first
// keystroke that changes the name.
TEST(ProfileSaveKept, ARefusedUsernamesWordOnlyUntilTheNameChanges) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    EditorSheet opened = openEditor(ground, hostWindow(host));
    CommunityProfileEditor& editor = *opened.editor;
    const QString taken = QStringLiteral("This username is taken.");
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "Save" : "Change");
        editor.usernameField().setText(QStringLiteral("bob"));
        if (bySave) {
            editor.saveButton().click();
        } else {
            editor.changeButton().click();
        }
        ground.settle();
        ASSERT_FALSE(opened.sheet.isNull());
        ASSERT_EQ(editor.usernameMessageLabel().text(), taken);
        EXPECT_EQ(editor.usernameField().accessibleDescription(), taken);

        // Keys that leave the name as it is leave the word.
        editor.usernameField().setFocus();
        QTest::keyClick(&editor.usernameField(), Qt::Key_End);
        editor.usernameField().setText(QStringLiteral("bob"));
        EXPECT_TRUE(editor.usernameMessageLabel().isVisibleTo(&editor));

        QTest::keyClicks(&editor.usernameField(), QStringLiteral("_w"));
        EXPECT_FALSE(editor.usernameMessageLabel().isVisibleTo(&editor));
        EXPECT_EQ(editor.usernameMessageLabel().text(), QString());
        EXPECT_EQ(editor.usernameField().accessibleDescription(), QString());
        EXPECT_EQ(editor.usernameField().text(), QStringLiteral("bob_w"));
    }
}

}  // namespace
}  // namespace lexmoor::testing
