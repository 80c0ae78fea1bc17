// What a quit goes through before Quorvane ends: a typed post asks as closing it does, and a
// profile save on its way is waited for, or said when it cannot be finished.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "screens/profiles/CommunityProfileEditor.h"
#include "screens/profiles/MyProfileView.h"
#include "screens/profiles/PostEditorView.h"
#include "shell/AppState.h"
#include "shell/QuitApplication.h"
#include "shell/views/QuitChecks.h"
#include "store/SQLValue.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;
using app::design::BrandedSheet;
using app::screens::PostEditorView;
using app::views::QuitChecks;

void settleTurns() {
    nextTurns();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    nextTurns();
}

BrandButton* buttonIn(QWidget* sheet, const char* name) {
    return sheet == nullptr ? nullptr : sheet->findChild<BrandButton*>(QString::fromLatin1(name));
}

// The tray's Quit and the menus ask; a signal and the session's end do not.
TEST(QuitApplication, TheWritersQuitMayAskAndTheSessionsEndMayNot) {
    std::vector<bool> asked;
    app::setQuitGuard([&](bool mayAsk, const std::function<void()>&) { asked.push_back(mayAsk); });
    app::quitApplication();
    app::endApplication();
    app::setQuitGuard({});
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

// A quit with a typed post open asks "Discard this post?" as closing it does, Keep Editing the
// default: Keep Editing cancels the quit and keeps every word, Discard closes the editor and
// quits. An untouched editor lets the quit go at once; a quit nobody can be asked about never
// waits on a question.
TEST(QuitWithTypedPost, AsksAndKeepEditingCancelsTheQuitWhileDiscardQuits) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(1366, 768);
    host.show();
    QuitChecks checks(ground.state(), [&host] { return &host; });
    int quits = 0;
    const auto quit = [&quits] { ++quits; };

    QPointer<BrandedSheet> sheet = PostEditorView::present(ground.state(), &host);
    QPointer<PostEditorView> editor = sheet->findChild<PostEditorView*>();
    nextTurns();
    checks.check(true, quit);
    EXPECT_EQ(quits, 1) << "an untouched editor held the quit";
    EXPECT_FALSE(checks.isChecking());
    delete sheet.data();

    sheet = PostEditorView::present(ground.state(), &host);
    editor = sheet->findChild<PostEditorView*>();
    nextTurns();
    QTest::keyClicks(&editor->titleField(), QStringLiteral("The lighthouse keeper"));
    editor->editor().setFocus();
    QTest::keyClicks(&editor->editor(), QStringLiteral("Every night she climbed."));
    const QString body = editor->editor().toPlainText();

    quits = 0;
    checks.check(true, quit);
    nextTurns();
    BrandedSheet* question = editor->discardQuestion();
    ASSERT_NE(question, nullptr) << "quit without asking";
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Discard this post?"));
    BrandButton* keep = buttonIn(question, "confirmationCancel");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QStringLiteral("Keep Editing"));
    EXPECT_EQ(question->focusWidget(), keep) << "Keep Editing is not the default";
    // A second Quit while asked joins the first.
    checks.check(true, quit);
    QTest::keyClick(keep, Qt::Key_Return);
    settleTurns();
    EXPECT_EQ(quits, 0) << "Keep Editing did not cancel the quit";
    EXPECT_FALSE(checks.isChecking());
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(editor->titleField().text(), QStringLiteral("The lighthouse keeper"));
    EXPECT_EQ(editor->editor().toPlainText(), body);

    checks.check(true, quit);
    nextTurns();
    question = editor->discardQuestion();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(buttonIn(question, "confirmDiscard"), nullptr);
    buttonIn(question, "confirmDiscard")->click();
    settleTurns();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());

    // The session ending: nothing is asked, nothing waits on the writer.
    sheet = PostEditorView::present(ground.state(), &host);
    editor = sheet->findChild<PostEditorView*>();
    QTest::keyClicks(&editor->titleField(), QStringLiteral("Notes"));
    quits = 0;
    checks.check(false, quit);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(editor->discardQuestion(), nullptr);
    delete sheet.data();
}

// An alert that comes while the writer is asked about a post, with no profile save on its way,
// is about something else: Discard quits, and the alert is not said as unsaved profile changes.
TEST(QuitWithTypedPost, AnAlertMeanwhileIsNoUnsavedProfile) {
    qtTestApplication();
    StandInFixture ground;
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(1366, 768);
    host.show();
    QuitChecks checks(ground.state(), [&host] { return &host; });
    int quits = 0;
    QPointer<BrandedSheet> sheet = PostEditorView::present(ground.state(), &host);
    auto* editor = sheet->findChild<PostEditorView*>();
    nextTurns();
    QTest::keyClicks(&editor->titleField(), QStringLiteral("Notes"));

    checks.check(true, [&quits] { ++quits; });
    nextTurns();
    ASSERT_NE(editor->discardQuestion(), nullptr);
    ground.state().setAlertMessage("Your report was sent.");
    buttonIn(editor->discardQuestion(), "confirmDiscard")->click();
    settleTurns();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(checks.unsavedNotice(), nullptr);
    EXPECT_EQ(ground.state().alertMessage(), std::optional<std::string>("Your report was sent."));
}

// The writer's profile edits, saved with the sheet closed and the profile's call held.
struct HeldProfileSave {
    explicit HeldProfileSave(StandInFixture& ground, std::chrono::milliseconds wait)
        : ground(ground),
          view(ground.state()),
          checks(
              ground.state(), [this] { return &view; }, wait) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1100, 800);
        view.show();
        ground.settle();
        nextTurns();
    }

    void saveBio(const QString& bio) {
        view.editProfile();
        ground.processEvents();
        QPointer<BrandedSheet> sheet = view.editorSheet();
        ASSERT_FALSE(sheet.isNull());
        auto* editor = sheet->findChild<app::screens::CommunityProfileEditor*>();
        editor->bioField().setPlainText(bio);
        held = ground.standIn().holdNext("PATCH", "/v1/me/profile");
        editor->saveButton().click();
        ASSERT_TRUE(held->waitUntilArrived());
        editor->cancelButton().click();
        settleTurns();
        ASSERT_TRUE(ground.state().profileSaveUnderWay());
    }

    std::optional<std::string> storedBio() const {
        return ground.serviceText("SELECT bio FROM profiles WHERE user_id = ?;",
                                  {SQLValue::text(ground.ann().userID)});
    }

    StandInFixture& ground;
    app::screens::MyProfileView view;
    QuitChecks checks;
    std::shared_ptr<StandInService::HeldReply> held;
    int quits = 0;
};

// The save answers while the quit waits: the quit goes on once the edits are stored.
TEST(QuitWithProfileSave, WaitsForTheSaveOnItsWay) {
    qtTestApplication();
    for (const bool mayAsk : {true, false}) {
        SCOPED_TRACE(mayAsk ? "the writer's Quit" : "the session ending");
        StandInFixture ground;
        HeldProfileSave rig(ground, std::chrono::minutes(1));
        ASSERT_NO_FATAL_FAILURE(rig.saveBio(QStringLiteral("Nights, mostly.")));
        rig.checks.check(mayAsk, [&rig] { ++rig.quits; });
        nextTurns();
        EXPECT_EQ(rig.quits, 0) << "quit before the save answered";
        EXPECT_TRUE(rig.checks.isChecking());
        rig.held->release();
        ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
        EXPECT_EQ(rig.storedBio(), std::optional<std::string>("Nights, mostly."));
        EXPECT_EQ(rig.checks.unsavedNotice(), nullptr);
        EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
    }
}

// A save that fails while the quit waits, or that has not answered when the wait is up, is
// said before Quorvane ends, in a sheet over the window: "Don't Quit" keeps Quorvane open,
// "Quit" ends it. Without a writer to ask, the quit goes on (the log has it).
TEST(QuitWithProfileSave, ASaveThatCannotFinishIsSaidFirst) {
    qtTestApplication();
    const struct {
        const char* name;
        bool fails;  // else it outlasts the wait
        bool quit;
        app::design::ColorScheme scheme;
        const char* picture;
    } cases[] = {
        {"failed, Quit", true, true, app::design::ColorScheme::light, "failed-light"},
        {"failed, Don't Quit", true, false, app::design::ColorScheme::dark, "failed-dark"},
        {"still on its way, Quit Anyway", false, true, app::design::ColorScheme::dark,
         "on-its-way-dark"},
        {"still on its way, Don't Quit", false, false, app::design::ColorScheme::light,
         "on-its-way-light"},
    };
    pinFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedApplicationScheme applied(c.scheme);
        StandInFixture ground;
        HeldProfileSave rig(ground, c.fails ? std::chrono::milliseconds(std::chrono::minutes(1))
                                            : std::chrono::milliseconds(200));
        if (c.fails) {
            ground.standIn().failNext("PATCH", "/v1/me/profile", 500, "server_error", "Try later.");
        }
        ASSERT_NO_FATAL_FAILURE(rig.saveBio(QStringLiteral("Nights, mostly.")));
        rig.checks.check(true, [&rig] { ++rig.quits; });
        if (c.fails) {
            rig.held->release();
        }
        ASSERT_TRUE(ground.waitUntil([&] { return rig.checks.unsavedNotice() != nullptr; }));
        BrandedSheet* notice = rig.checks.unsavedNotice();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->windowTitle(), QStringLiteral("Quit with unsaved profile changes?"));
        EXPECT_EQ(rig.quits, 0);
        const auto* subject = notice->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->text(),
                  c.fails ? QStringLiteral("Your profile changes were not saved: Try later.")
                          : QStringLiteral("Your profile changes are still on their way to "
                                           "the service."));
        // Said once, here, rather than also in the window's alert behind it.
        EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
        BrandButton* dontQuit = buttonIn(notice, "confirmationCancel");
        ASSERT_NE(dontQuit, nullptr);
        EXPECT_EQ(dontQuit->text(), QStringLiteral("Don't Quit"));
        EXPECT_EQ(notice->focusWidget(), dontQuit);
        saveArtifact(renderOpaque(*notice),
                     QStringLiteral("quit-unsaved-profile-") + QString::fromLatin1(c.picture));
        buttonIn(notice, c.quit ? "quitAnyway" : "confirmationCancel")->click();
        settleTurns();
        EXPECT_EQ(rig.quits, c.quit ? 1 : 0);
        EXPECT_FALSE(rig.checks.isChecking());
        if (!c.fails) {
            rig.held->release();
            ground.settle();
        }
    }

    // Nobody to ask: the quit goes on after the wait.
    StandInFixture ground;
    HeldProfileSave rig(ground, std::chrono::milliseconds(200));
    ASSERT_NO_FATAL_FAILURE(rig.saveBio(QStringLiteral("Nights, mostly.")));
    rig.checks.check(false, [&rig] { ++rig.quits; });
    ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
    EXPECT_EQ(rig.checks.unsavedNotice(), nullptr);
    rig.held->release();
    ground.settle();
}

}  // namespace
}  // namespace lexmoor::testing
