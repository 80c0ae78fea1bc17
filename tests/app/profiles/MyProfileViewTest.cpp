#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/GlassSwitch.h"
#include "model/Json.h"
#include "screens/profiles/AuthorPageModel.h"
#include "screens/profiles/AuthorPageView.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/MyProfileView.h"
#include "shell/AppState.h"
#include "shell/views/ScreenRegistry.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::MyProfileView;

void showAndSettle(StandInFixture& ground, QWidget& view) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1100, 800);
    view.show();
    ground.settle();
    ground.settle();
    nextTurns();
}

bool promptShows(const MyProfileView& view) {
    return view.setupPrompt().isVisibleTo(&view) && view.authorPage() == nullptr;
}

// Ann as a writer who has not chosen a username yet: the page shows its prompt.
void forgetAnnsUsername(StandInFixture& ground) {
    ground.serviceText("UPDATE profiles SET username = NULL WHERE user_id = ?;",
                       {SQLValue::text(ground.ann().userID)});
    ground.state().refreshCommunityProfile();
    ground.settle();
}

// The prompt's "Set up" opens the profile editor in its sheet.
void openEditorAtThePrompt(StandInFixture& ground, MyProfileView& view,
                           QPointer<app::design::BrandedSheet>& sheet,
                           app::screens::CommunityProfileEditor*& editor) {
    view.promptButton().click();
    ground.processEvents();
    sheet = view.editorSheet();
    ASSERT_FALSE(sheet.isNull());
    editor = sheet->findChild<app::screens::CommunityProfileEditor*>();
    ASSERT_NE(editor, nullptr);
}

TEST(MyProfileView, ShowsThePromptWithoutAUsernameAndTheAuthorPageWithOne) {
    qtTestApplication();
    struct Case {
        const char* name;
        std::function<void(StandInFixture&)> arrange;
        bool page;
    };
    const Case cases[] = {
        {"a username", [](StandInFixture&) {}, true},
        {"an empty username",
         [](StandInFixture& ground) {
             ground.serviceText("UPDATE profiles SET username = '' WHERE user_id = ?;",
                                {SQLValue::text(ground.ann().userID)});
         },
         false},
        {"no username",
         [](StandInFixture& ground) {
             ground.serviceText("UPDATE profiles SET username = NULL WHERE user_id = ?;",
                                {SQLValue::text(ground.ann().userID)});
         },
         false},
        {"signed out", [](StandInFixture& ground) { ground.state().signOutAccount(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInFixture ground;
        c.arrange(ground);
        ground.settle();
        MyProfileView view(ground.state());
        showAndSettle(ground, view);
        EXPECT_EQ(view.authorPage() != nullptr, c.page);
        EXPECT_EQ(promptShows(view), !c.page);
        EXPECT_EQ(view.shownUsername(), c.page ? std::optional<std::string>("ann") : std::nullopt);
        // The strip shows every control it is given; the button stays hidden all the same.
        view.editButton().show();
        EXPECT_EQ(view.editButton().isVisibleTo(&view), c.page);
        if (!c.page) {
            EXPECT_EQ(view.editButton().isVisibleTo(&view), false);
        }
    }
}

TEST(MyProfileView, IsTheProfileSectionsScreenWithItsStripButton) {
    qtTestApplication();
    StandInFixture ground;
    const app::views::Screen screen =
        app::views::ScreenRegistry::standard().make(app::SidebarSection::profile, ground.state());
    ASSERT_NE(qobject_cast<MyProfileView*>(screen.widget), nullptr);
    ASSERT_EQ(screen.toolbar.size(), 1u);
    auto* edit = qobject_cast<app::design::BrandButton*>(screen.toolbar.front());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Edit profile"));
    delete screen.widget;
}

TEST(MyProfileView, ChoosingAUsernameInTheOpenEditorSwitchesToTheAuthorPage) {
    qtTestApplication();
    StandInFixture ground;
    forgetAnnsUsername(ground);
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    ASSERT_TRUE(promptShows(view));
    saveArtifact(grab(view), QStringLiteral("profiles-my-profile-prompt"));

    QPointer<app::design::BrandedSheet> sheet;
    app::screens::CommunityProfileEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditorAtThePrompt(ground, view, sheet, editor));
    editor->usernameField().setText(QStringLiteral("ann_writes"));
    editor->changeButton().click();
    ground.settle();
    nextTurns();
    EXPECT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_NE(view.authorPage(), nullptr);
    EXPECT_EQ(view.shownUsername(), std::optional<std::string>("ann_writes"));
    EXPECT_TRUE(view.editButton().isVisibleTo(&view));
    editor->cancelButton().click();
    ground.settle();
    nextTurns();
    saveArtifact(grab(view), QStringLiteral("profiles-my-profile-page"));
}

// The writer at the prompt opens the editor and types a username but never presses "Change".
// Save claims it before the rest, so it is not lost: the service stores both, and the
// prompt gives way to the author page.
TEST(MyProfileView, SaveClaimsATypedUsernameSoItIsNotLost) {
    qtTestApplication();
    StandInFixture ground;
    forgetAnnsUsername(ground);
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    ASSERT_TRUE(promptShows(view));

    QPointer<app::design::BrandedSheet> sheet;
    app::screens::CommunityProfileEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditorAtThePrompt(ground, view, sheet, editor));
    editor->usernameField().setText(QStringLiteral(" ann_writes "));
    editor->displayNameField().setText(QStringLiteral("Ann Writes"));
    editor->bioField().setPlainText(QStringLiteral("Nights, mostly."));
    ground.standIn().clearRequests();
    editor->saveButton().click();
    ground.settle();
    nextTurns();

    // The username first, sent trimmed, then the rest (the page's own view record aside).
    std::vector<std::string> sent;
    for (const auto& request : ground.standIn().requests()) {
        if (request.target.starts_with("/v1/me/") &&
            (request.method == "POST" || request.method == "PATCH")) {
            sent.push_back(request.method + " " + request.target);
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"POST /v1/me/username", "PATCH /v1/me/profile"}));
    const auto stored = [&](const char* column) {
        return ground.serviceText(
            std::string("SELECT ") + column + " FROM profiles WHERE user_id = ?;",
            {SQLValue::text(ground.ann().userID)});
    };
    EXPECT_EQ(stored("username"), std::optional<std::string>("ann_writes"));
    EXPECT_EQ(stored("display_name"), std::optional<std::string>("Ann Writes"));
    EXPECT_EQ(stored("bio"), std::optional<std::string>("Nights, mostly."));
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    EXPECT_FALSE(promptShows(view)) << "the page still says \"Set up your author page\"";
    EXPECT_EQ(view.shownUsername(), std::optional<std::string>("ann_writes"));
}

// A taken username stops the save where it is: the reason beside the field, the focus on it,
// the sheet open with every edit kept and nothing else sent. Another name then saves it all.
TEST(MyProfileView, ATakenUsernameIsSaidAndTheSheetAndEveryEditAreKept) {
    qtTestApplication();
    StandInFixture ground;
    forgetAnnsUsername(ground);
    const auto before = ground.state().myProfile();
    ASSERT_TRUE(before.has_value());
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    QPointer<app::design::BrandedSheet> sheet;
    app::screens::CommunityProfileEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditorAtThePrompt(ground, view, sheet, editor));
    editor->usernameField().setText(QStringLiteral("bob"));
    editor->displayNameField().setText(QStringLiteral("Ann Writes"));
    editor->penNameField().setText(QStringLiteral("Quill"));
    editor->avatarURLField().setText(QStringLiteral("https://example.com/a.png"));
    editor->analyticsToggle().setChecked(true);
    ground.standIn().clearRequests();
    editor->saveButton().click();
    ground.settle();
    nextTurns();

    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(editor->usernameMessageLabel().text(), QStringLiteral("This username is taken."));
    EXPECT_TRUE(editor->usernameMessageLabel().isVisibleTo(editor));
    EXPECT_FALSE(editor->messageLabel().isVisibleTo(editor));
    EXPECT_EQ(editor->usernameField().accessibleDescription(),
              QStringLiteral("This username is taken."));
    EXPECT_EQ(sheet->focusWidget(), &editor->usernameField());
    EXPECT_TRUE(editor->saveButton().isEnabled());
    EXPECT_EQ(editor->usernameField().text(), QStringLiteral("bob"));
    EXPECT_EQ(editor->displayNameField().text(), QStringLiteral("Ann Writes"));
    EXPECT_EQ(editor->penNameField().text(), QStringLiteral("Quill"));
    EXPECT_EQ(editor->avatarURLField().text(), QStringLiteral("https://example.com/a.png"));
    EXPECT_TRUE(editor->analyticsToggle().isChecked());
    for (const auto& request : ground.standIn().requests()) {
        EXPECT_NE(request.method, "PATCH") << "the rest was sent without the username";
    }
    EXPECT_EQ(ground.state().myProfile(), before);
    EXPECT_TRUE(promptShows(view));

    editor->usernameField().setText(QStringLiteral("ann_writes"));
    editor->saveButton().click();
    ground.settle();
    nextTurns();
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    ASSERT_TRUE(ground.state().myProfile().has_value());
    EXPECT_EQ(ground.state().myProfile()->username, std::optional<std::string>("ann_writes"));
    EXPECT_EQ(ground.state().myProfile()->penName, std::optional<std::string>("Quill"));
    EXPECT_TRUE(ground.state().myProfile()->analyticsEnabled);
    EXPECT_EQ(view.shownUsername(), std::optional<std::string>("ann_writes"));
}

// A new username, names, bio and insights typed, Save, then the sheet closed (Cancel or Escape,
// the sheet deleted or not yet) while the username's claim is held: once the claim answers,
// the profile is still sent and every edit is stored. A refused name is said in the window's
// alert, with the other edits stored all the same.
TEST(ProfileSaveKept, EditsOfASaveUnderWayWhenTheSheetCloses) {
    qtTestApplication();
    const struct {
        const char* name;
        bool escape;
        bool deletedBeforeTheAnswer;
        const char* username;
        bool taken;
    } cases[] = {
        {"Cancel, a free name", false, true, "ann_writes", false},
        {"Escape, a free name", true, false, "ann_writes", false},
        {"Cancel, a taken name", false, true, "bob", true},
        {"Escape, a taken name", true, false, "bob", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInFixture ground;
        MyProfileView view(ground.state());
        showAndSettle(ground, view);
        view.editProfile();
        ground.processEvents();
        QPointer<app::design::BrandedSheet> sheet = view.editorSheet();
        ASSERT_FALSE(sheet.isNull());
        QPointer<app::screens::CommunityProfileEditor> editor =
            sheet->findChild<app::screens::CommunityProfileEditor*>();
        ASSERT_FALSE(editor.isNull());
        editor->usernameField().setText(QString::fromLatin1(c.username));
        editor->displayNameField().setText(QStringLiteral("Ann Writes"));
        editor->penNameField().setText(QStringLiteral("Quill"));
        editor->bioField().setPlainText(QStringLiteral("Nights, mostly."));
        editor->analyticsToggle().setChecked(true);
        auto held = ground.standIn().holdNext("POST", "/v1/me/username");
        editor->saveButton().click();
        ASSERT_TRUE(held->waitUntilArrived());
        ground.processEvents();

        if (c.escape) {
            QTest::keyClick(sheet.data(), Qt::Key_Escape);
        } else {
            editor->cancelButton().click();
        }
        ground.processEvents();
        ASSERT_TRUE(sheet.isNull() || !sheet->isVisible());
        if (c.deletedBeforeTheAnswer) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(editor.isNull());
        }
        held->release();
        // The claim's answer, then the profile's call it starts.
        ground.settle();
        ground.settle();
        nextTurns();

        const auto stored = [&](const char* column) {
            return ground.serviceText(
                std::string("SELECT ") + column + " FROM profiles WHERE user_id = ?;",
                {SQLValue::text(ground.ann().userID)});
        };
        EXPECT_EQ(stored("username"), std::optional<std::string>(c.taken ? "ann" : c.username));
        EXPECT_EQ(stored("display_name"), std::optional<std::string>("Ann Writes"));
        EXPECT_EQ(stored("pen_name"), std::optional<std::string>("Quill"));
        EXPECT_EQ(stored("bio"), std::optional<std::string>("Nights, mostly."));
        EXPECT_EQ(ground.serviceCount("SELECT analytics_enabled FROM profiles WHERE user_id = ?;",
                                      {SQLValue::text(ground.ann().userID)}),
                  1);
        ASSERT_TRUE(ground.state().myProfile().has_value());
        EXPECT_EQ(ground.state().myProfile()->displayName, "Ann Writes");
        if (c.taken) {
            EXPECT_EQ(ground.state().alertMessage(),
                      std::optional<std::string>(
                          "The username \u201cbob\u201d was not saved: This username is taken.\n"
                          "Your other profile changes were saved."));
        } else {
            EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
            EXPECT_EQ(view.shownUsername(), std::optional<std::string>(c.username));
        }
    }
}

// The profile's own call held and failing after the sheet closed: the writer is told in the
// window's alert rather than losing the edits without a word.
TEST(ProfileSaveLost, AfterTheSheetClosedIsSaidInTheAlert) {
    qtTestApplication();
    StandInFixture ground;
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    view.editProfile();
    ground.processEvents();
    QPointer<app::design::BrandedSheet> sheet = view.editorSheet();
    ASSERT_FALSE(sheet.isNull());
    auto* editor = sheet->findChild<app::screens::CommunityProfileEditor*>();
    ASSERT_NE(editor, nullptr);
    editor->bioField().setPlainText(QStringLiteral("Nights, mostly."));
    auto held = ground.standIn().holdNext("PATCH", "/v1/me/profile");
    ground.standIn().failNext("PATCH", "/v1/me/profile", 500, "server_error", "Try later.");
    editor->saveButton().click();
    ASSERT_TRUE(held->waitUntilArrived());
    editor->cancelButton().click();
    ground.processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(sheet.isNull());
    held->release();
    ground.settle();
    nextTurns();
    EXPECT_EQ(ground.state().alertMessage(),
              std::optional<std::string>("Your profile changes were not saved: Try later."));
}

// The stand-in's stored value of one column of Ann's profile.
std::optional<std::string> storedColumn(StandInFixture& ground, const char* column) {
    return ground.serviceText(std::string("SELECT ") + column + " FROM profiles WHERE user_id = ?;",
                              {SQLValue::text(ground.ann().userID)});
}

// The display names the profile calls carried, in the order the stand-in took them.
std::vector<std::string> sentDisplayNames(const StandInFixture& ground) {
    std::vector<std::string> names;
    for (const auto& request : ground.standIn().requests()) {
        if (request.method == "PATCH" && request.target.starts_with("/v1/me/profile")) {
            const json::Value body = json::parse(request.body);
            if (body.contains("display_name")) {
                names.push_back(body.at("display_name").get<std::string>());
            }
        }
    }
    return names;
}

// Save with a new username, the sheet closed while the claim is held; the sheet opened again
// shows what is on its way, not the old stored values, and a second Save waits behind the
// first: once the claim answers, the first profile call goes, then the second, whose values
// are what the service keeps. The second sheet closes on its own answer.
TEST(ProfileSaveKept, ASecondSaveGoesAfterTheFirstAndTheLatestEditIsKept) {
    qtTestApplication();
    StandInFixture ground;
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    ground.standIn().clearRequests();
    view.editProfile();
    ground.processEvents();
    QPointer<app::design::BrandedSheet> first = view.editorSheet();
    ASSERT_FALSE(first.isNull());
    auto* editor = first->findChild<app::screens::CommunityProfileEditor*>();
    editor->usernameField().setText(QStringLiteral("ann_writes"));
    editor->displayNameField().setText(QStringLiteral("Ann Writes"));
    editor->bioField().setPlainText(QStringLiteral("Nights, mostly."));
    editor->analyticsToggle().setChecked(true);
    auto held = ground.standIn().holdNext("POST", "/v1/me/username");
    editor->saveButton().click();
    ASSERT_TRUE(held->waitUntilArrived());
    editor->cancelButton().click();
    ground.processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    EXPECT_TRUE(ground.state().profileSaveUnderWay());

    view.editProfile();
    ground.processEvents();
    QPointer<app::design::BrandedSheet> second = view.editorSheet();
    ASSERT_FALSE(second.isNull());
    editor = second->findChild<app::screens::CommunityProfileEditor*>();
    EXPECT_EQ(editor->usernameField().text(), QStringLiteral("ann_writes"));
    EXPECT_EQ(editor->displayNameField().text(), QStringLiteral("Ann Writes"));
    EXPECT_EQ(editor->bioField().toPlainText(), QStringLiteral("Nights, mostly."));
    EXPECT_TRUE(editor->analyticsToggle().isChecked());

    editor->displayNameField().setText(QStringLiteral("Ann at Night"));
    editor->saveButton().click();
    ground.processEvents();
    EXPECT_TRUE(sentDisplayNames(ground).empty()) << "a profile call went out beside the claim";
    EXPECT_TRUE(second->isVisible());

    held->release();
    ASSERT_TRUE(ground.waitUntil([&] { return !ground.state().profileSaveUnderWay(); }));
    ground.settle();
    nextTurns();
    EXPECT_EQ(sentDisplayNames(ground), (std::vector<std::string>{"Ann Writes", "Ann at Night"}));
    EXPECT_EQ(storedColumn(ground, "username"), std::optional<std::string>("ann_writes"));
    EXPECT_EQ(storedColumn(ground, "display_name"), std::optional<std::string>("Ann at Night"));
    EXPECT_EQ(storedColumn(ground, "bio"), std::optional<std::string>("Nights, mostly."));
    EXPECT_EQ(ground.state().myProfile()->displayName, "Ann at Night");
    EXPECT_TRUE(second.isNull() || !second->isVisible());
    EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
}

// The own author page shows what was stored the moment it is stored: names and bio from the
// profile the save returned, not from the public profile the page loaded before it (a cleared
// pen name gives the new display name, a cleared bio shows none).
TEST(ProfileSaveKept, TheOwnPageHeaderShowsWhatWasStoredAtOnce) {
    qtTestApplication();
    StandInFixture ground;
    ground.serviceText("UPDATE profiles SET pen_name = NULL, bio = 'Mornings.' WHERE user_id = ?;",
                       {SQLValue::text(ground.ann().userID)});
    ground.state().refreshCommunityProfile();
    ground.settle();
    MyProfileView view(ground.state());
    showAndSettle(ground, view);
    auto* page = qobject_cast<app::screens::AuthorPageView*>(view.authorPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->bioLabel().text(), QStringLiteral("Mornings."));
    const std::uint64_t loads = page->model().loadsStarted();

    struct Edit {
        const char* name;
        QString displayName;
        QString bio;
        QString shownName;
    };
    const Edit edits[] = {
        {"new names and bio", QStringLiteral("Ann Writes"), QStringLiteral("Nights, mostly."),
         QStringLiteral("Ann Writes")},
        {"bio cleared", QStringLiteral("Ann Again"), QString(), QStringLiteral("Ann Again")},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        view.editProfile();
        ground.processEvents();
        QPointer<app::design::BrandedSheet> sheet = view.editorSheet();
        ASSERT_FALSE(sheet.isNull());
        auto* editor = sheet->findChild<app::screens::CommunityProfileEditor*>();
        editor->displayNameField().setText(edit.displayName);
        editor->bioField().setPlainText(edit.bio);
        auto held = ground.standIn().holdNext("PATCH", "/v1/me/profile");
        editor->saveButton().click();
        ASSERT_TRUE(held->waitUntilArrived());
        editor->cancelButton().click();
        ground.processEvents();
        held->release();
        ground.settle();
        nextTurns();
        ASSERT_EQ(qobject_cast<app::screens::AuthorPageView*>(view.authorPage()), page);
        EXPECT_EQ(page->nameLabel().text(), edit.shownName);
        EXPECT_EQ(page->bioLabel().text(), edit.bio);
        EXPECT_EQ(page->bioLabel().isVisibleTo(page), !edit.bio.isEmpty());
    }
    EXPECT_EQ(page->model().loadsStarted(), loads) << "shown by a reload, not by the store";
}

// What the writer sees, light and dark: the own author page, and the prompt, which is made
// in the light scheme and follows the switch as it does when the desktop's scheme changes.
TEST(MyProfileView, PicturesOfThePromptAndThePageInLightAndDark) {
    qtTestApplication();
    StandInFixture ground;
    using app::design::ColorScheme;
    const auto named = [](ColorScheme scheme) {
        return scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        MyProfileView page(ground.state());
        showAndSettle(ground, page);
        ASSERT_NE(page.authorPage(), nullptr);
        saveArtifact(grab(*page.authorPage()),
                     QStringLiteral("profiles-my-profile-page-") + named(scheme));
    }

    ground.serviceText("UPDATE profiles SET username = NULL WHERE user_id = ?;",
                       {SQLValue::text(ground.ann().userID)});
    MyProfileView prompt(ground.state());
    showAndSettle(ground, prompt);
    ASSERT_TRUE(promptShows(prompt));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ScopedApplicationScheme applied(scheme);
        nextTurns();
        saveArtifact(grab(prompt), QStringLiteral("profiles-my-profile-prompt-") + named(scheme));
    }
}

}  // namespace
}  // namespace lexmoor::testing
