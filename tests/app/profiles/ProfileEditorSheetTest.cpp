// The community profile sheet in the window at 1366 × 768, as the writer meets it from the
// profile section: where the focus lands when it closes after the page behind it was rebuilt,
// and what a refused username looks like in both schemes.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "model/Json.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/MyProfileView.h"
#include "shell/AppState.h"
#include "shell/Navigation.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"
#include "shell/views/WindowAlerts.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;
using app::screens::CommunityProfileEditor;
using app::screens::MyProfileView;

// The window on the profile section over the stand-in service; Ann without a username when
// `withoutUsername`, so the section shows its set-up prompt.
struct ProfileSheetRig {
    StandInFixture ground;
    std::unique_ptr<app::views::MainWindowView> window;

    explicit ProfileSheetRig(bool withoutUsername, QSize size = {1366, 768}) {
        if (withoutUsername) {
            ground.serviceText("UPDATE profiles SET username = NULL WHERE user_id = ?;",
                               {SQLValue::text(ground.ann().userID)});
            ground.state().refreshCommunityProfile();
            ground.settle();
        }
        window = std::make_unique<app::views::MainWindowView>(
            ground.state(), app::views::ScreenRegistry::standard());
        window->resize(size);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ground.state().setSelectedSection(app::SidebarSection::profile);
        settle();
    }

    // Calls end, their replies reach the page, queued swaps and deletions run.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            ground.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            nextTurns();
        }
    }

    QWidget* shown(const char* name) const {
        for (QWidget* widget : window->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    MyProfileView* profileView() const { return window->findChild<MyProfileView*>(); }

    BrandedSheet* sheet() const {
        return window->findChild<BrandedSheet*>(QStringLiteral("communityProfileEditorSheet"));
    }

    // Tab onto the named button and Return, as the writer opens the sheet; the sheet active.
    CommunityProfileEditor* openByKeys(const char* button) {
        QWidget* opener = shown(button);
        if (opener == nullptr) {
            ADD_FAILURE() << button << " is not shown";
            return nullptr;
        }
        tabTo(*opener);
        QTest::keyClick(opener, Qt::Key_Return);
        settle();
        BrandedSheet* opened = sheet();
        if (opened == nullptr) {
            ADD_FAILURE() << "no sheet";
            return nullptr;
        }
        opened->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        return opened->findChild<CommunityProfileEditor*>();
    }
};

enum class SheetClose { escape, cancel, save };

struct SheetFocusCase {
    const char* name;
    bool fromPrompt;  // opened by the prompt's button, not the strip's
    SheetClose close;
};

// The page behind the sheet is made anew while it is open (a username claimed swaps the prompt
// for the page, or one page for another); however the sheet closes, the keys come back to
// "Edit profile", ringed, not to the first control the window finds inside the page.
TEST(ProfileEditorSheet, ClosingGivesTheFocusBackToEditProfileAfterThePageWasRebuilt) {
    qtTestApplication();
    pinFonts();
    const SheetFocusCase cases[] = {
        {"prompt, Escape", true, SheetClose::escape}, {"prompt, Cancel", true, SheetClose::cancel},
        {"prompt, Save", true, SheetClose::save},     {"page, Escape", false, SheetClose::escape},
        {"page, Cancel", false, SheetClose::cancel},  {"page, Save", false, SheetClose::save},
    };
    for (const SheetFocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileSheetRig rig(c.fromPrompt);
        ASSERT_NE(rig.profileView(), nullptr);
        const QPointer<QWidget> pageBefore = rig.profileView()->authorPage();
        ASSERT_EQ(pageBefore.isNull(), c.fromPrompt);
        CommunityProfileEditor* editor =
            rig.openByKeys(c.fromPrompt ? "setupEditButton" : "editProfileButton");
        ASSERT_NE(editor, nullptr);
        QPointer<BrandedSheet> sheet = rig.sheet();

        editor->usernameField().setText(QStringLiteral("ann_anew"));
        if (c.close != SheetClose::save) {
            tabTo(editor->changeButton());
            QTest::keyClick(&editor->changeButton(), Qt::Key_Return);
            rig.settle();
            ASSERT_FALSE(sheet.isNull());
            ASSERT_TRUE(sheet->isVisible());
        }
        switch (c.close) {
            case SheetClose::escape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case SheetClose::cancel:
                tabTo(editor->cancelButton());
                QTest::keyClick(&editor->cancelButton(), Qt::Key_Return);
                break;
            case SheetClose::save:
                tabTo(editor->saveButton());
                QTest::keyClick(&editor->saveButton(), Qt::Key_Return);
                break;
        }
        rig.settle();
        ASSERT_TRUE(sheet.isNull() || !sheet->isVisible());
        ASSERT_EQ(rig.profileView()->shownUsername(), std::optional<std::string>("ann_anew"));
        ASSERT_NE(rig.profileView()->authorPage(), nullptr);
        EXPECT_TRUE(pageBefore.isNull()) << "the page was not rebuilt";

        // The desktop gives the window back its activation once the sheet is gone.
        rig.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window.get()));
        nextTurns();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QWidget* edit = rig.shown("editProfileButton");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(focus, edit) << describeControl(*focus);
        EXPECT_TRUE(showsRingAround(renderOpaque(*rig.window), *rig.window, *edit));
    }
}

// The sheet over the prompt after Save met a taken username: the reason beside the field, the
// sheet and every edit still there. Kept among the artifacts as the window shows it, at
// 1280 × 800 and 1366 × 768.
TEST(ProfileEditorSheet, PicturesOfATakenUsernameInLightAndDark) {
    qtTestApplication();
    pinFonts();
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const auto scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            const QString suffix =
                QStringLiteral("%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                  : QStringLiteral("light"));
            SCOPED_TRACE(suffix.toStdString());
            ScopedApplicationScheme applied(scheme);
            ProfileSheetRig rig(true, size);
            CommunityProfileEditor* editor = rig.openByKeys("setupEditButton");
            ASSERT_NE(editor, nullptr);
            editor->usernameField().setText(QStringLiteral("bob"));
            editor->displayNameField().setText(QStringLiteral("Ann Reader"));
            editor->bioField().setPlainText(QStringLiteral("I write at night."));
            tabTo(editor->saveButton());
            QTest::keyClick(&editor->saveButton(), Qt::Key_Return);
            rig.settle();
            BrandedSheet* sheet = rig.sheet();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->isVisible());
            ASSERT_TRUE(editor->usernameMessageLabel().isVisible());

            QImage picture = grab(*rig.window, rig.window->size());
            const QImage sheetPicture = renderOpaque(*sheet);
            {
                QPainter painter(&picture);
                painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
                painter.drawImage(sheet->geometry().topLeft() - rig.window->geometry().topLeft(),
                                  sheetPicture);
            }
            saveArtifact(picture, QStringLiteral("profiles-editor-taken-username-") + suffix);
        }
    }
}

// Save with a taken username, the sheet closed while the claim is held: the other edits are
// stored and the refusal is said in the window's alert, which is the app's own sheet (the brand
// mark over the scheme's background, the text, OK) in either scheme, not a plain light box.
// Kept among the artifacts over the window, light and dark.
TEST(ProfileSaveLost, TheTakenNameAlertIsTheAppsOwnSheetInLightAndDark) {
    qtTestApplication();
    pinFonts();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        ProfileSheetRig rig(false);
        CommunityProfileEditor* editor = rig.openByKeys("editProfileButton");
        ASSERT_NE(editor, nullptr);
        QPointer<BrandedSheet> sheet = rig.sheet();
        editor->usernameField().setText(QStringLiteral("bob"));
        editor->bioField().setPlainText(QStringLiteral("I write at night."));
        auto held = rig.ground.standIn().holdNext("POST", "/v1/me/username");
        tabTo(editor->saveButton());
        QTest::keyClick(&editor->saveButton(), Qt::Key_Return);
        ASSERT_TRUE(held->waitUntilArrived());
        QTest::keyClick(sheet.data(), Qt::Key_Escape);
        rig.ground.processEvents();
        ASSERT_TRUE(sheet.isNull() || !sheet->isVisible());
        held->release();
        rig.settle();

        QDialog* alert = rig.window->alerts().shown();
        ASSERT_NE(alert, nullptr);
        auto* notice = qobject_cast<BrandedSheet*>(alert);
        ASSERT_NE(notice, nullptr) << "a plain message box";
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(app::views::WindowAlerts::text(*notice),
                  QStringLiteral("The username \u201cbob\u201d was not saved: This username is "
                                 "taken.\nYour other profile changes were saved."));
        const QImage picture = renderOpaque(*notice);
        // The background follows the scheme: the corner inside the frame, below the header.
        const QColor ground = picture.pixelColor(picture.width() / 2, picture.height() - 6);
        EXPECT_EQ(ground.lightnessF() < 0.5, dark) << ground.name().toStdString();
        saveArtifact(picture, QStringLiteral("profiles-taken-username-alert-") +
                                  (dark ? QStringLiteral("dark") : QStringLiteral("light")));
        QImage over = grab(*rig.window, rig.window->size());
        {
            QPainter painter(&over);
            painter.fillRect(over.rect(), QColor(0, 0, 0, 40));
            painter.drawImage(notice->geometry().topLeft() - rig.window->geometry().topLeft(),
                              picture);
        }
        saveArtifact(over, QStringLiteral("profiles-taken-username-alert-window-") +
                               (dark ? QStringLiteral("dark") : QStringLiteral("light")));
        EXPECT_EQ(rig.ground.serviceText("SELECT bio FROM profiles WHERE user_id = ?;",
                                         {SQLValue::text(rig.ground.ann().userID)}),
                  std::optional<std::string>("I write at night."));
        ASSERT_NE(notice->findChild<app::design::BrandButton*>(QStringLiteral("alertOK")), nullptr);
        notice->findChild<app::design::BrandButton*>(QStringLiteral("alertOK"))->click();
        rig.settle();
        EXPECT_EQ(rig.ground.state().alertMessage(), std::nullopt);
    }
}

// The usernames the claims carried, in the order the stand-in took them.
std::vector<std::string> claimedNames(const StandInFixture& ground) {
    std::vector<std::string> names;
    for (const auto& request : ground.standIn().requests()) {
        if (request.method == "POST" && request.target.starts_with("/v1/me/username")) {
            names.push_back(json::parse(request.body).at("username").get<std::string>());
        }
    }
    return names;
}

// Save with a new username, the claim held ("Saving…" on the held Save), the sheet closed and
// opened again (the new name shown), a name typed and the display name changed, Save: the
// second Save compares with the claim on its way, not the stored name, so the old name typed
// back is claimed again and wins, as another name does.
TEST(ProfileSaveKept, ANameTypedAfterAClaimOnItsWayIsClaimedAndWins) {
    qtTestApplication();
    pinFonts();
    const struct {
        const char* name;
        const char* typed;
        app::design::ColorScheme scheme;
    } cases[] = {
        {"the old name typed back", "ann", app::design::ColorScheme::light},
        {"another name", "ann_nights", app::design::ColorScheme::dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedApplicationScheme applied(c.scheme);
        ProfileSheetRig rig(false);
        ASSERT_EQ(rig.ground.state().myProfile()->username, std::optional<std::string>("ann"));
        rig.ground.standIn().clearRequests();
        rig.profileView()->editProfile();
        rig.settle();
        QPointer<BrandedSheet> first = rig.sheet();
        ASSERT_FALSE(first.isNull());
        auto* editor = first->findChild<CommunityProfileEditor*>();
        editor->usernameField().setText(QStringLiteral("ann_writes"));
        auto held = rig.ground.standIn().holdNext("POST", "/v1/me/username");
        editor->saveButton().click();
        ASSERT_TRUE(held->waitUntilArrived());
        rig.ground.processEvents();
        // Held, it says so in words, to the eye and to a screen reader.
        EXPECT_EQ(editor->saveButton().text(), QStringLiteral("Saving\u2026"));
        EXPECT_FALSE(editor->saveButton().isEnabled());
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&editor->saveButton());
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Saving\u2026"));
        EXPECT_TRUE(heard->state().disabled);
        saveArtifact(renderOpaque(*first),
                     QStringLiteral("profiles-sheet-saving-") +
                         (c.scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
        // The claim is held: the page's own calls are run, not waited for.
        const auto turns = [&rig] {
            rig.ground.processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            nextTurns();
        };
        editor->cancelButton().click();
        turns();

        rig.profileView()->editProfile();
        turns();
        QPointer<BrandedSheet> second = rig.sheet();
        ASSERT_FALSE(second.isNull());
        editor = second->findChild<CommunityProfileEditor*>();
        EXPECT_EQ(editor->usernameField().text(), QStringLiteral("ann_writes"));
        editor->usernameField().setText(QString::fromLatin1(c.typed));
        editor->displayNameField().setText(QStringLiteral("Ann at Night"));
        editor->saveButton().click();
        rig.ground.processEvents();

        held->release();
        ASSERT_TRUE(
            rig.ground.waitUntil([&] { return !rig.ground.state().profileSaveUnderWay(); }));
        rig.settle();
        EXPECT_EQ(claimedNames(rig.ground), (std::vector<std::string>{"ann_writes", c.typed}));
        EXPECT_EQ(rig.ground.serviceText("SELECT username FROM profiles WHERE user_id = ?;",
                                         {SQLValue::text(rig.ground.ann().userID)}),
                  std::optional<std::string>(c.typed));
        EXPECT_EQ(rig.ground.state().myProfile()->username, std::optional<std::string>(c.typed));
        EXPECT_EQ(rig.ground.state().myProfile()->displayName, "Ann at Night");
        EXPECT_TRUE(second.isNull() || !second->isVisible());
        EXPECT_EQ(rig.ground.state().alertMessage(), std::nullopt);
    }
}

}  // namespace
}  // namespace lexmoor::testing
