// What a quit goes through before Quorvane ends: a typed post asks whether to discard it and
// quit, and every write on its way to the service is waited for, or said when it cannot finish.

#include <gtest/gtest.h>

#include <QAccessible>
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
#include "fakes/CapturingLogSink.h"
#include "screens/profiles/AuthorPageModel.h"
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

QString labelIn(QWidget* sheet, const char* name) {
    const auto* label =
        sheet == nullptr ? nullptr : sheet->findChild<QLabel*>(QString::fromLatin1(name));
    return label == nullptr ? QStringLiteral("(no label)") : label->text();
}

// "Saving…" is shown whole inside `window`, above what it shows, and heard as a notification.
void expectStandingIn(QWidget& saving, QWidget& window) {
    EXPECT_EQ(saving.window(), &window) << "not over the window in front";
    EXPECT_TRUE(saving.isVisible());
    EXPECT_TRUE(window.isVisible());
    const QRect inWindow(saving.mapTo(&window, QPoint(0, 0)), saving.size());
    EXPECT_TRUE(window.rect().contains(inWindow))
        << "out of the window: " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width()
        << "x" << inWindow.height();
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&saving);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Saving\u2026"));
    EXPECT_EQ(heard->role(), QAccessible::Notification);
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

// A quit with a typed post open asks "Discard the post and quit?", Keep Editing the default:
// Keep Editing cancels the quit and keeps every word, Discard and Quit closes the editor and
// quits. An untouched editor lets the quit go at once; a quit nobody can be asked about never
// waits on a question, and logs that it dropped a typed post without a word of it.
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
    // Its words say that the answer quits.
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Discard the post and quit?"));
    const auto* message = question->findChild<QLabel*>(QStringLiteral("confirmationMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("The title and text you wrote will be lost when "
                                              "Quorvane quits. This cannot be undone."));
    ASSERT_NE(buttonIn(question, "confirmDiscard"), nullptr);
    EXPECT_EQ(buttonIn(question, "confirmDiscard")->text(), QStringLiteral("Discard and Quit"));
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

    // The editor's own "Discard this post?" open when the quit comes gives way to the quit's.
    editor->requestClose();
    nextTurns();
    ASSERT_NE(editor->discardQuestion(), nullptr);
    ASSERT_EQ(editor->discardQuestion()->windowTitle(), QStringLiteral("Discard this post?"));
    checks.check(true, quit);
    nextTurns();
    question = editor->discardQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Discard the post and quit?"));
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
    fakes::CapturingLogSink::Scope log;
    checks.check(false, quit);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(editor->discardQuestion(), nullptr);
    bool logged = false;
    for (const auto& entry : log.sink().entries()) {
        EXPECT_EQ(entry.message.find("Notes"), std::string::npos) << entry.message;
        logged = logged || entry.message.find("1 typed post") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the dropped post left no line in the log";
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

// The writes a quit waits for, each asked for as the writer does and its call held at the
// stand-in until released. A deletion is sent by its page itself, which is closed before the
// answer comes.
enum class Held { profileSave, post, invitation, deletion };

const char* nameOf(Held kind) {
    switch (kind) {
        case Held::profileSave:
            return "a profile save";
        case Held::post:
            return "a post being published";
        case Held::invitation:
            return "an invitation";
        case Held::deletion:
            return "a post being deleted";
    }
    return "";
}

struct HeldWrite {
    HeldWrite(StandInFixture& ground, Held kind, std::chrono::milliseconds wait)
        : ground(ground),
          kind(kind),
          view(ground.state()),
          checks(
              ground.state(), [this] { return &view; }, wait) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1366, 768);
        view.show();
        if (kind == Held::deletion) {
            postID = ground.postAs(ground.ann(), "Old draft", "<p>Cut.</p>");
        }
        ground.settle();
        nextTurns();
    }

    ~HeldWrite() {
        if (held) {
            held->release();
        }
        ground.settle();
        delete postSheet.data();
    }

    const char* method() const {
        switch (kind) {
            case Held::profileSave:
                return "PATCH";
            case Held::deletion:
                return "DELETE";
            case Held::post:
            case Held::invitation:
                break;
        }
        return "POST";
    }
    std::string path() const {
        switch (kind) {
            case Held::profileSave:
                return "/v1/me/profile";
            case Held::post:
                return "/v1/me/posts";
            case Held::deletion:
                return "/v1/me/posts/" + postID;
            case Held::invitation:
                break;
        }
        return "/v1/duos";
    }

    // The next call of this kind fails at the stand-in with "Try later.".
    void failNext() {
        ground.standIn().failNext(method(), path(), 500, "server_error", "Try later.");
    }

    // The write asked for and its call held; a profile save with its sheet closed, a post with
    // its editor left open, publishing.
    void start() {
        held = ground.standIn().holdNext(method(), path());
        switch (kind) {
            case Held::profileSave: {
                view.editProfile();
                ground.processEvents();
                QPointer<BrandedSheet> sheet = view.editorSheet();
                ASSERT_FALSE(sheet.isNull());
                auto* editor = sheet->findChild<app::screens::CommunityProfileEditor*>();
                editor->bioField().setPlainText(QStringLiteral("Nights, mostly."));
                editor->saveButton().click();
                ASSERT_TRUE(held->waitUntilArrived());
                editor->cancelButton().click();
                settleTurns();
                break;
            }
            case Held::post: {
                postSheet = PostEditorView::present(ground.state(), &view);
                auto* editor = postSheet->findChild<PostEditorView*>();
                nextTurns();
                QTest::keyClicks(&editor->titleField(), QStringLiteral("The lighthouse keeper"));
                editor->editor().setFocus();
                QTest::keyClicks(&editor->editor(), QStringLiteral("Every night she climbed."));
                editor->publishButton().click();
                ASSERT_TRUE(held->waitUntilArrived());
                break;
            }
            case Held::invitation:
                ground.state().inviteDuo("bob");
                ASSERT_TRUE(held->waitUntilArrived());
                break;
            case Held::deletion: {
                auto page =
                    std::make_unique<app::screens::AuthorPageModel>(ground.state(), "ann", true);
                Post post;
                post.id = postID;
                page->deletePost(post);
                ASSERT_TRUE(held->waitUntilArrived());
                break;  // the page closes here, before its answer
            }
        }
        ASSERT_TRUE(ground.state().hasWritesOnTheirWay());
    }

    void release() {
        held->release();
        held.reset();
    }

    // What the write left at the stand-in.
    bool reached() const {
        const SQLValue ann = SQLValue::text(ground.ann().userID);
        switch (kind) {
            case Held::profileSave:
                return ground.serviceText("SELECT bio FROM profiles WHERE user_id = ?;", {ann}) ==
                       std::optional<std::string>("Nights, mostly.");
            case Held::post:
                return ground.serviceCount(
                           "SELECT COUNT(*) FROM posts WHERE user_id = ? AND title = ?;",
                           {ann, SQLValue::text("The lighthouse keeper")}) == 1;
            case Held::deletion:
                return ground.serviceCount("SELECT COUNT(*) FROM posts WHERE id = ?;",
                                           {SQLValue::text(postID)}) == 0;
            case Held::invitation:
                break;
        }
        return ground.serviceCount("SELECT COUNT(*) FROM duos WHERE requester_id = ?;", {ann}) == 1;
    }

    StandInFixture& ground;
    Held kind;
    app::screens::MyProfileView view;
    QuitChecks checks;
    QPointer<BrandedSheet> postSheet;
    std::string postID;
    std::shared_ptr<StandInService::HeldReply> held;
    int quits = 0;
};

// The write answers while the quit waits, "Saving…" shown over the window meanwhile: the quit
// goes on once the write has reached the service and its answer came back.
TEST(QuitWithWritesOnTheirWay, WaitsForTheWriteOnItsWay) {
    qtTestApplication();
    for (const Held kind : {Held::profileSave, Held::post, Held::invitation, Held::deletion}) {
        for (const bool mayAsk : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(kind)) +
                         (mayAsk ? ", the writer's Quit" : ", the session ending"));
            StandInFixture ground;
            HeldWrite rig(ground, kind, std::chrono::minutes(1));
            ASSERT_NO_FATAL_FAILURE(rig.start());
            rig.checks.check(mayAsk, [&rig] { ++rig.quits; });
            nextTurns();
            EXPECT_EQ(rig.quits, 0) << "quit before the write answered";
            EXPECT_TRUE(rig.checks.isChecking());
            QWidget* saving = rig.checks.savingIndicator();
            ASSERT_NE(saving, nullptr) << "nothing says the quit is saving";
            // Over the window in front: the post's sheet while it publishes, else the window.
            QWidget* front =
                kind == Held::post ? static_cast<QWidget*>(rig.postSheet.data()) : &rig.view;
            ASSERT_NE(front, nullptr);
            expectStandingIn(*saving, *front);
            rig.release();
            ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
            EXPECT_TRUE(rig.reached());
            EXPECT_EQ(rig.checks.unsavedNotice(), nullptr);
            EXPECT_EQ(rig.checks.savingIndicator(), nullptr);
            EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
        }
    }
}

// "Saving…" over the window while a quit waits, in both schemes.
TEST(QuitWithWritesOnTheirWay, PicturesOfSavingOverTheWindow) {
    qtTestApplication();
    pinFonts();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        StandInFixture ground;
        HeldWrite rig(ground, Held::invitation, std::chrono::minutes(1));
        ASSERT_NO_FATAL_FAILURE(rig.start());
        rig.checks.check(true, [&rig] { ++rig.quits; });
        nextTurns();
        ASSERT_NE(rig.checks.savingIndicator(), nullptr);
        saveArtifact(grab(rig.view, rig.view.size()),
                     QStringLiteral("quit-saving-1366x768-") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light")));
        rig.release();
        ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
    }
}

// A quit while a post is being published: "Saving…" stands in the post's sheet, which covers
// the window, not behind it. The sheet going meanwhile, hidden or destroyed, takes it to the
// window beneath, and the quit still ends once the post has arrived.
TEST(QuitWithWritesOnTheirWay, SavingStandsInTheSheetInFront) {
    qtTestApplication();
    pinFonts();
    const struct {
        const char* name;
        app::design::ColorScheme scheme;
        bool destroyed;  // else hidden
    } cases[] = {
        {"light, the sheet hidden", app::design::ColorScheme::light, false},
        {"dark, the sheet destroyed", app::design::ColorScheme::dark, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dark = c.scheme == app::design::ColorScheme::dark;
        ScopedApplicationScheme applied(c.scheme);
        StandInFixture ground;
        HeldWrite rig(ground, Held::post, std::chrono::minutes(1));
        ASSERT_NO_FATAL_FAILURE(rig.start());
        rig.checks.check(true, [&rig] { ++rig.quits; });
        nextTurns();
        QPointer<QWidget> saving = rig.checks.savingIndicator();
        ASSERT_FALSE(saving.isNull());
        ASSERT_FALSE(rig.postSheet.isNull());
        expectStandingIn(*saving, *rig.postSheet);
        saveArtifact(renderOpaque(*rig.postSheet),
                     QStringLiteral("quit-saving-post-sheet-") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light")));

        if (c.destroyed) {
            delete rig.postSheet.data();
        } else {
            rig.postSheet->hide();
        }
        ASSERT_TRUE(ground.waitUntil([&] {
            QWidget* now = rig.checks.savingIndicator();
            return now != nullptr && now->window() == &rig.view;
        })) << "Saving… did not follow to the window beneath";
        expectStandingIn(*rig.checks.savingIndicator(), rig.view);
        EXPECT_EQ(rig.quits, 0);
        rig.release();
        ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
        settleTurns();
        EXPECT_EQ(rig.checks.savingIndicator(), nullptr);
    }
}

// With no window of Quorvane shown, "Saving…" is a small window of its own: titled and framed
// as the app's windows, on the brand background in the scheme in force, heard as a
// notification, never taking the keys.
TEST(QuitWithWritesOnTheirWay, SavingWithNoWindowShownIsAWindowOfItsOwn) {
    qtTestApplication();
    pinFonts();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        StandInFixture ground;
        HeldWrite rig(ground, Held::invitation, std::chrono::minutes(1));
        ASSERT_NO_FATAL_FAILURE(rig.start());
        rig.view.hide();  // the dashboard closed to the tray
        rig.checks.check(true, [&rig] { ++rig.quits; });
        nextTurns();
        QWidget* saving = rig.checks.savingIndicator();
        ASSERT_NE(saving, nullptr);
        EXPECT_TRUE(saving->isWindow());
        EXPECT_TRUE(saving->isVisible());
        EXPECT_EQ(saving->windowTitle(), QStringLiteral("Quorvane"));
        EXPECT_FALSE(saving->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(saving->windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(saving->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(saving->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(saving);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Saving\u2026"));
        EXPECT_EQ(heard->role(), QAccessible::Notification);
        const QImage picture = grab(*saving, saving->size());
        saveArtifact(picture, QStringLiteral("quit-saving-alone-") +
                                  (dark ? QStringLiteral("dark") : QStringLiteral("light")));
        // The window's own background, in the scheme in force.
        const int corner = QColor(picture.pixel(3, picture.height() - 4)).lightness();
        EXPECT_TRUE(dark ? corner < 80 : corner > 200) << corner;
        rig.release();
        ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
    }
}

// A write that fails while the quit waits, or that has not answered when the wait is up, is
// said before Quorvane ends, in a sheet over the window, in words for what it was: "Don't
// Quit" keeps Quorvane open, "Quit" ends it. The profile alone keeps the profile's own words.
TEST(QuitWithWritesOnTheirWay, AWriteThatCannotFinishIsSaidFirst) {
    qtTestApplication();
    using app::design::ColorScheme;
    // One write: "a change", "it"; the profile's changes are "them".
    const struct {
        const char* name;
        Held kind;
        bool fails;  // else it outlasts the wait
        bool quit;
        ColorScheme scheme;
        const char* picture;
        const char* title;
        const char* subject;
        const char* message;
    } cases[] = {
        {"profile failed, Quit", Held::profileSave, true, true, ColorScheme::light,
         "profile-failed-light", "Quit with unsaved profile changes?",
         "Your profile changes were not saved: Try later.", "Quorvane will quit without them."},
        {"profile failed, Don't Quit", Held::profileSave, true, false, ColorScheme::dark,
         "profile-failed-dark", "Quit with unsaved profile changes?",
         "Your profile changes were not saved: Try later.", "Quorvane will quit without them."},
        {"profile on its way, Quit Anyway", Held::profileSave, false, true, ColorScheme::dark,
         "profile-on-its-way-dark", "Quit with unsaved profile changes?",
         "Your profile changes are still on their way to the service.",
         "If you quit now, they may not be saved."},
        {"profile on its way, Don't Quit", Held::profileSave, false, false, ColorScheme::light,
         "profile-on-its-way-light", "Quit with unsaved profile changes?",
         "Your profile changes are still on their way to the service.",
         "If you quit now, they may not be saved."},
        {"post on its way, Quit Anyway", Held::post, false, true, ColorScheme::light,
         "post-on-its-way-light", "Quit with a change not yet sent?",
         "Your post is still being published.",
         "If you quit now, what is still on its way may be lost."},
        {"post failed, Don't Quit", Held::post, true, false, ColorScheme::dark, "post-failed-dark",
         "Quit with a change not yet sent?", "Your post was not published: Try later.",
         "Quorvane will quit without trying it again."},
        {"invitation on its way, Don't Quit", Held::invitation, false, false, ColorScheme::dark,
         "invitation-on-its-way-dark", "Quit with a change not yet sent?",
         "Your invitation is still on its way.",
         "If you quit now, what is still on its way may be lost."},
        {"invitation failed, Quit", Held::invitation, true, true, ColorScheme::light,
         "invitation-failed-light", "Quit with a change not yet sent?",
         "Your invitation was not sent: Try later.", "Quorvane will quit without trying it again."},
        {"deletion on its way, Quit Anyway", Held::deletion, false, true, ColorScheme::dark,
         "deletion-on-its-way-dark", "Quit with a change not yet sent?",
         "Something you deleted is still on its way to the service.",
         "If you quit now, what is still on its way may be lost."},
        {"deletion failed, Don't Quit", Held::deletion, true, false, ColorScheme::light,
         "deletion-failed-light", "Quit with a change not yet sent?",
         "What you deleted is still there: Try later.",
         "Quorvane will quit without trying it again."},
    };
    pinFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedApplicationScheme applied(c.scheme);
        StandInFixture ground;
        HeldWrite rig(ground, c.kind,
                      c.fails ? std::chrono::milliseconds(std::chrono::minutes(1))
                              : std::chrono::milliseconds(200));
        if (c.fails) {
            rig.failNext();
        }
        ASSERT_NO_FATAL_FAILURE(rig.start());
        rig.checks.check(true, [&rig] { ++rig.quits; });
        if (c.fails) {
            rig.release();
        }
        ASSERT_TRUE(ground.waitUntil([&] { return rig.checks.unsavedNotice() != nullptr; }));
        BrandedSheet* notice = rig.checks.unsavedNotice();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(rig.quits, 0);
        EXPECT_EQ(rig.checks.savingIndicator(), nullptr);
        const auto* subject = notice->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->text(), QString::fromUtf8(c.subject));
        EXPECT_EQ(labelIn(notice, "confirmationMessage"), QString::fromUtf8(c.message));
        EXPECT_EQ(labelIn(notice, "sheetTitle"), QString::fromUtf8(c.title));
        // Said once, here, rather than also in the window's alert behind it.
        EXPECT_EQ(ground.state().alertMessage(), std::nullopt);
        BrandButton* dontQuit = buttonIn(notice, "confirmationCancel");
        ASSERT_NE(dontQuit, nullptr);
        EXPECT_EQ(dontQuit->text(), QStringLiteral("Don't Quit"));
        EXPECT_EQ(notice->focusWidget(), dontQuit);
        ASSERT_NE(buttonIn(notice, "quitAnyway"), nullptr);
        EXPECT_EQ(buttonIn(notice, "quitAnyway")->text(),
                  c.fails ? QStringLiteral("Quit") : QStringLiteral("Quit Anyway"));
        saveArtifact(renderOpaque(*notice),
                     QStringLiteral("quit-unsent-") + QString::fromLatin1(c.picture));
        buttonIn(notice, c.quit ? "quitAnyway" : "confirmationCancel")->click();
        settleTurns();
        EXPECT_EQ(rig.quits, c.quit ? 1 : 0);
        EXPECT_FALSE(rig.checks.isChecking());
    }
}

// A write that arrives while "Quit with changes not yet sent?" is open leaves it: its line goes
// and the words count what is left; with nothing left, the question goes and the quit the
// writer asked for goes on. A failure already said stays said.
TEST(QuitWithWritesOnTheirWay, AWriteThatArrivesWhileAskedLeavesTheQuestion) {
    qtTestApplication();
    // Beside the post held on its way past the wait: an invitation too, or none.
    enum class Invitation { none, arrivesFirst, failed };
    const struct {
        const char* name;
        Invitation invitation;
        const char* title;  // as the question opens
        const char* subject;
        // Once the invitation has arrived (null: not asked).
        const char* titleThen;
        const char* subjectThen;
        // Once the post has arrived too (null: the question went and the quit went on).
        const char* titleLeft;
        const char* subjectLeft;
        const char* messageLeft;
    } cases[] = {
        {"its one write arrives", Invitation::none, "Quit with a change not yet sent?",
         "Your post is still being published.", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"one of two arrives, then the other", Invitation::arrivesFirst,
         "Quit with changes not yet sent?",
         "Your post is still being published.\nYour invitation is still on its way.",
         "Quit with a change not yet sent?", "Your post is still being published.", nullptr,
         nullptr, nullptr},
        {"a failure said stays", Invitation::failed, "Quit with changes not yet sent?",
         "Your invitation was not sent: Try later.\nYour post is still being published.", nullptr,
         nullptr, "Quit with a change not yet sent?", "Your invitation was not sent: Try later.",
         "Quorvane will quit without trying it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInFixture ground;
        HeldWrite rig(ground, Held::post, std::chrono::milliseconds(200));
        ASSERT_NO_FATAL_FAILURE(rig.start());
        std::shared_ptr<StandInService::HeldReply> invitation;
        if (c.invitation != Invitation::none) {
            if (c.invitation == Invitation::failed) {
                ground.standIn().failNext("POST", "/v1/duos", 500, "server_error", "Try later.");
            }
            invitation = ground.standIn().holdNext("POST", "/v1/duos");
            ground.state().inviteDuo("bob");
            ASSERT_TRUE(invitation->waitUntilArrived());
        }
        rig.checks.check(true, [&rig] { ++rig.quits; });
        if (c.invitation == Invitation::failed) {
            invitation->release();
            invitation.reset();
        }
        ASSERT_TRUE(ground.waitUntil([&] { return rig.checks.unsavedNotice() != nullptr; }));
        QPointer<BrandedSheet> notice = rig.checks.unsavedNotice();
        EXPECT_EQ(notice->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(labelIn(notice, "confirmationSubject"), QString::fromUtf8(c.subject));

        if (c.titleThen != nullptr) {
            invitation->release();
            invitation.reset();
            ASSERT_TRUE(ground.waitUntil([&] {
                return notice.isNull() ||
                       labelIn(notice, "confirmationSubject") == QString::fromUtf8(c.subjectThen);
            })) << labelIn(notice, "confirmationSubject").toStdString();
            ASSERT_FALSE(notice.isNull());
            EXPECT_TRUE(notice->isVisible());
            EXPECT_EQ(notice->windowTitle(), QString::fromUtf8(c.titleThen));
            EXPECT_EQ(labelIn(notice, "sheetTitle"), QString::fromUtf8(c.titleThen));
            EXPECT_EQ(rig.quits, 0);
            // The sheet fits its words: the line gone leaves no gap.
            EXPECT_EQ(notice->height(), notice->fittedSize(notice->availableArea()).height());
        }

        rig.release();
        if (c.titleLeft == nullptr) {
            ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }))
                << "the quit did not go on once everything arrived";
            settleTurns();
            EXPECT_TRUE(notice.isNull() || !notice->isVisible());
            EXPECT_FALSE(rig.checks.isChecking());
            EXPECT_TRUE(rig.reached());
            continue;
        }
        ASSERT_TRUE(ground.waitUntil([&] {
            return labelIn(notice, "confirmationSubject") == QString::fromUtf8(c.subjectLeft);
        })) << labelIn(notice, "confirmationSubject").toStdString();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->windowTitle(), QString::fromUtf8(c.titleLeft));
        EXPECT_EQ(labelIn(notice, "confirmationMessage"), QString::fromUtf8(c.messageLeft));
        ASSERT_NE(buttonIn(notice, "quitAnyway"), nullptr);
        EXPECT_EQ(buttonIn(notice, "quitAnyway")->text(), QStringLiteral("Quit"));
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notice);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text(QAccessible::Description), QString::fromUtf8(c.subjectLeft) +
                                                             QStringLiteral(". ") +
                                                             QString::fromUtf8(c.messageLeft));
        EXPECT_EQ(rig.quits, 0);
        buttonIn(notice, "confirmationCancel")->click();
        settleTurns();
        EXPECT_EQ(rig.quits, 0);
        EXPECT_FALSE(rig.checks.isChecking());
    }
}

// Nobody to ask: the quit goes on after the wait, and the log says what kind of write it left,
// never what was written.
TEST(QuitWithWritesOnTheirWay, WithoutAWriterToAskTheLogSaysWhatWasLeft) {
    qtTestApplication();
    StandInFixture ground;
    HeldWrite rig(ground, Held::post, std::chrono::milliseconds(200));
    ASSERT_NO_FATAL_FAILURE(rig.start());
    fakes::CapturingLogSink::Scope log;
    rig.checks.check(false, [&rig] { ++rig.quits; });
    ASSERT_TRUE(ground.waitUntil([&] { return rig.quits == 1; }));
    EXPECT_EQ(rig.checks.unsavedNotice(), nullptr);
    bool logged = false;
    for (const auto& entry : log.sink().entries()) {
        EXPECT_EQ(entry.message.find("lighthouse"), std::string::npos) << entry.message;
        logged = logged || entry.message.find("reached the service: 1 post") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the post left on its way left no line in the log";
}

}  // namespace
}  // namespace lexmoor::testing
