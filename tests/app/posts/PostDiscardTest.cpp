// Closing the post editor with a typed post asks first ("Discard this post?"); an untouched
// editor closes at once. What is typed is kept unless the writer chooses Discard.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/StandInFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/GlassSwitch.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/profiles/RichTextHTML.h"
#include "shell/AppState.h"
#include "shell/Navigation.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;
using app::design::BrandedSheet;
using app::screens::PostEditorView;

// The editor in its sheet over a shown host, as an author page opens it.
struct DiscardRig {
    explicit DiscardRig(StandInFixture& ground) : ground(ground) {
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(1366, 768);
        host.show();
        open();
    }

    void open() {
        sheet = PostEditorView::present(ground.state(), &host);
        editor = sheet->findChild<PostEditorView*>();
        ASSERT_NE(editor, nullptr);
        QObject::connect(sheet.data(), &QDialog::finished, [this] { ++finished; });
        nextTurns();
    }

    // A title and a paragraph with a bold run, typed as the writer would.
    void typePost() {
        QTest::keyClicks(&editor->titleField(), QStringLiteral("The lighthouse keeper"));
        editor->editor().setFocus();
        QTest::keyClicks(&editor->editor(), QStringLiteral("Every night she climbed "));
        editor->toggleBold();
        QTest::keyClicks(&editor->editor(), QStringLiteral("ninety-one"));
        editor->toggleBold();
        QTest::keyClicks(&editor->editor(), QStringLiteral(" steps."));
    }

    QString body() const { return app::screens::RichTextHTML::html(*editor->editor().document()); }

    bool sheetOpen() const { return !sheet.isNull() && sheet->isVisible(); }

    BrandedSheet* question() const {
        return editor == nullptr ? nullptr : editor->discardQuestion();
    }

    BrandButton* questionButton(const char* name) const {
        return question() == nullptr
                   ? nullptr
                   : question()->findChild<BrandButton*>(QString::fromLatin1(name));
    }

    // Runs the closes and deletions the answers leave for later.
    void settle() {
        nextTurns();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nextTurns();
    }

    StandInFixture& ground;
    // Before the host, which takes the sheet with it.
    int finished = 0;
    QWidget host;
    QPointer<BrandedSheet> sheet;
    QPointer<PostEditorView> editor;
};

enum class Close { escapeInBody, escapeInTitle, cancel, windowClose };

// Closes the editor as the writer would.
void closeEditor(DiscardRig& rig, Close close) {
    switch (close) {
        case Close::escapeInBody:
            rig.editor->editor().setFocus();
            QTest::keyClick(&rig.editor->editor(), Qt::Key_Escape);
            break;
        case Close::escapeInTitle:
            rig.editor->titleField().setFocus();
            QTest::keyClick(&rig.editor->titleField(), Qt::Key_Escape);
            break;
        case Close::cancel:
            rig.editor->cancelButton().setFocus();
            QTest::keyClick(&rig.editor->cancelButton(), Qt::Key_Space);
            break;
        case Close::windowClose:
            rig.sheet->close();
            break;
    }
    nextTurns();
}

enum class Answer { keepEditingButton, escape, returnKey };

void answerKeepEditing(DiscardRig& rig, Answer answer) {
    BrandedSheet* question = rig.question();
    ASSERT_NE(question, nullptr);
    switch (answer) {
        case Answer::keepEditingButton:
            ASSERT_NE(rig.questionButton("confirmationCancel"), nullptr);
            rig.questionButton("confirmationCancel")->click();
            break;
        case Answer::escape:
            QTest::keyClick(question, Qt::Key_Escape);
            break;
        case Answer::returnKey:
            // The default has the focus as the question opens.
            ASSERT_NE(question->focusWidget(), nullptr);
            QTest::keyClick(question->focusWidget(), Qt::Key_Return);
            break;
    }
    rig.settle();
}

// Escape, Cancel or the window's close over a typed post ask first; "Keep Editing" (its button,
// Escape or Return on the default) leaves the title, the body with its bold run and the caret
// as they were, the focus back where the keys were (from Cancel, in the text), and sends nothing.
TEST(PostDiscard, ATypedPostIsKeptWhenTheWriterKeepsEditing) {
    qtTestApplication();
    const struct {
        const char* name;
        Close close;
        Answer answer;
        bool focusInTitle;
    } cases[] = {
        {"Escape in the body, Keep Editing", Close::escapeInBody, Answer::keepEditingButton, false},
        {"Escape in the body, Escape", Close::escapeInBody, Answer::escape, false},
        {"Escape in the title, Return", Close::escapeInTitle, Answer::returnKey, true},
        {"Cancel, Escape", Close::cancel, Answer::escape, false},
        {"Cancel, Keep Editing", Close::cancel, Answer::keepEditingButton, false},
        {"window close, Return", Close::windowClose, Answer::returnKey, false},
    };
    StandInFixture ground;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardRig rig(ground);
        rig.typePost();
        const QString body = rig.body();
        ASSERT_TRUE(body.contains(QStringLiteral("ninety-one")));
        QTextCursor caret = rig.editor->editor().textCursor();
        caret.setPosition(6);
        rig.editor->editor().setTextCursor(caret);
        ground.standIn().clearRequests();

        closeEditor(rig, c.close);
        ASSERT_NE(rig.question(), nullptr) << "closed without asking";
        EXPECT_TRUE(rig.question()->isVisible());
        EXPECT_TRUE(rig.sheetOpen());
        EXPECT_EQ(rig.finished, 0);

        ASSERT_NO_FATAL_FAILURE(answerKeepEditing(rig, c.answer));
        EXPECT_EQ(rig.question(), nullptr);
        ASSERT_TRUE(rig.sheetOpen()) << "the post was lost";
        EXPECT_EQ(rig.finished, 0);
        EXPECT_EQ(rig.editor->titleField().text(), QStringLiteral("The lighthouse keeper"));
        EXPECT_EQ(rig.body(), body);
        EXPECT_EQ(rig.editor->editor().textCursor().position(), 6);
        QWidget* expected = c.focusInTitle ? static_cast<QWidget*>(&rig.editor->titleField())
                                           : &rig.editor->editor();
        ASSERT_NE(rig.sheet->focusWidget(), nullptr);
        EXPECT_EQ(rig.sheet->focusWidget(), expected) << describeControl(*rig.sheet->focusWidget());
        EXPECT_TRUE(ground.standIn().requests().empty());
        // Asked again the next time, and kept again.
        closeEditor(rig, c.close);
        EXPECT_NE(rig.question(), nullptr);
        ASSERT_NO_FATAL_FAILURE(answerKeepEditing(rig, Answer::escape));
        EXPECT_TRUE(rig.sheetOpen());
        EXPECT_EQ(rig.body(), body);
        delete rig.sheet.data();
    }
}

// "Discard" closes the sheet and nothing is sent; "New post" then opens empty.
TEST(PostDiscard, DiscardLosesTheTypedPostAndNewPostOpensEmpty) {
    qtTestApplication();
    StandInFixture ground;
    for (const Close close : {Close::escapeInBody, Close::cancel, Close::windowClose}) {
        SCOPED_TRACE(static_cast<int>(close));
        DiscardRig rig(ground);
        rig.typePost();
        ground.standIn().clearRequests();
        closeEditor(rig, close);
        ASSERT_NE(rig.questionButton("confirmDiscard"), nullptr);
        rig.questionButton("confirmDiscard")->click();
        rig.settle();
        EXPECT_FALSE(rig.sheetOpen());
        EXPECT_EQ(rig.finished, 1) << "the opener reloads its posts once";
        EXPECT_TRUE(ground.standIn().requests().empty());
        EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM posts;"), 0);

        ASSERT_NO_FATAL_FAILURE(rig.open());
        EXPECT_EQ(rig.editor->titleField().text(), QString());
        EXPECT_TRUE(rig.editor->editor().document()->isEmpty());
        delete rig.sheet.data();
    }
}

// Nothing that a question would keep, nothing asked: a fresh editor, one whose text was typed
// and erased again, one where only "Public" changed, and one whose post is on its way (it is
// published all the same) close at once.
TEST(PostDiscard, AnUntouchedEditorClosesAtOnceWithNothingLost) {
    qtTestApplication();
    const struct {
        const char* name;
        std::function<void(DiscardRig&)> arrange;
        Close close;
    } cases[] = {
        {"fresh, Escape", [](DiscardRig&) {}, Close::escapeInBody},
        {"fresh, Cancel", [](DiscardRig&) {}, Close::cancel},
        {"fresh, window close", [](DiscardRig&) {}, Close::windowClose},
        {"typed and erased, Cancel",
         [](DiscardRig& rig) {
             QTest::keyClicks(&rig.editor->titleField(), QStringLiteral("Hm"));
             QTest::keyClicks(&rig.editor->editor(), QStringLiteral("No"));
             for (int press = 0; press < 2; ++press) {
                 QTest::keyClick(&rig.editor->titleField(), Qt::Key_Backspace);
                 QTest::keyClick(&rig.editor->editor(), Qt::Key_Backspace);
             }
         },
         Close::cancel},
        {"Public switched off, Escape",
         [](DiscardRig& rig) { rig.editor->publicToggle().glassSwitch().click(); },
         Close::escapeInTitle},
    };
    StandInFixture ground;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardRig rig(ground);
        c.arrange(rig);
        closeEditor(rig, c.close);
        EXPECT_EQ(rig.question(), nullptr);
        EXPECT_FALSE(rig.sheetOpen());
        EXPECT_EQ(rig.finished, 1);
        rig.settle();
    }

    // Cancel while the post is on its way: no question, and the post is stored.
    DiscardRig rig(ground);
    rig.typePost();
    auto held = ground.standIn().holdNext("POST", "/v1/me/posts");
    rig.editor->publishButton().click();
    ASSERT_TRUE(held->waitUntilArrived());
    ground.processEvents();
    closeEditor(rig, Close::cancel);
    EXPECT_EQ(rig.question(), nullptr);
    EXPECT_FALSE(rig.sheetOpen());
    held->release();
    ground.settle();
    EXPECT_EQ(
        ground.serviceCount("SELECT COUNT(*) FROM posts WHERE title = 'The lighthouse keeper';"),
        1);
}

// The question in the app's own sheet, heard as the session's delete question is: its title as
// the sheet's name, the post and the message as its description, "Keep Editing" the prominent
// default with the focus, "Discard" the destructive choice.
TEST(PostDiscard, TheQuestionSaysWhatIsLostAndKeepsByDefault) {
    qtTestApplication();
    StandInFixture ground;
    DiscardRig rig(ground);
    rig.typePost();
    closeEditor(rig, Close::escapeInBody);
    BrandedSheet* question = rig.question();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isModal() || question->windowModality() == Qt::WindowModal);

    auto* title = question->findChild<QLabel*>(QStringLiteral("sheetTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Discard this post?"));
    auto* subject = question->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text(), QStringLiteral("The lighthouse keeper · 6 words"));
    auto* message = question->findChild<QLabel*>(QStringLiteral("confirmationMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(),
              QStringLiteral("The title and text you wrote will be lost. This cannot be undone."));

    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(question);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->role(), QAccessible::Dialog);
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Discard this post?"));
    EXPECT_TRUE(heard->text(QAccessible::Description).startsWith(subject->text()));
    EXPECT_TRUE(heard->text(QAccessible::Description).contains(message->text()));
    BrandButton* discard = rig.questionButton("confirmDiscard");
    BrandButton* keep = rig.questionButton("confirmationCancel");
    ASSERT_NE(discard, nullptr);
    ASSERT_NE(keep, nullptr);
    for (const auto& [button, words] : {std::pair(discard, QStringLiteral("Discard")),
                                        std::pair(keep, QStringLiteral("Keep Editing"))}) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name), words);
        EXPECT_EQ(control->role(), QAccessible::Button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << words.toStdString();
    }
    EXPECT_TRUE(discard->isDestructive());
    EXPECT_FALSE(discard->isProminent());
    EXPECT_TRUE(keep->isProminent());
    EXPECT_EQ(question->focusWidget(), keep);

    // Untitled, one word.
    QTest::keyClick(question, Qt::Key_Escape);
    rig.settle();
    rig.editor->titleField().clear();
    rig.editor->editor().setPlainText(QStringLiteral("Alone"));
    closeEditor(rig, Close::cancel);
    ASSERT_NE(rig.question(), nullptr);
    subject = rig.question()->findChild<QLabel*>(QStringLiteral("confirmationSubject"));
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text(), QStringLiteral("Untitled · 1 word"));
    delete rig.sheet.data();
}

// The question over the post editor over the profile page, at 1366 × 768, asked by Escape in a
// typed post, in both schemes.
TEST(PostDiscard, PicturesOfTheQuestionKeptOverTheEditor) {
    qtTestApplication();
    pinFonts();
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const QString suffix = scheme == app::design::ColorScheme::dark ? QStringLiteral("dark")
                                                                        : QStringLiteral("light");
        SCOPED_TRACE(suffix.toStdString());
        ScopedApplicationScheme applied(scheme);
        StandInFixture ground;
        app::views::MainWindowView window(ground.state(), app::views::ScreenRegistry::standard());
        window.resize(1366, 768);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ground.state().setSelectedSection(app::SidebarSection::profile);
        for (int round = 0; round < 4; ++round) {
            ground.settle();
            nextTurns();
        }
        QAbstractButton* newPost = nullptr;
        for (auto* button : window.findChildren<QAbstractButton*>(QStringLiteral("newPost"))) {
            if (button->isVisible()) {
                newPost = button;
            }
        }
        ASSERT_NE(newPost, nullptr);
        tabTo(*newPost);
        QTest::keyClick(newPost, Qt::Key_Return);
        nextTurns();
        auto* sheet = window.findChild<BrandedSheet*>(QStringLiteral("postEditorSheet"));
        ASSERT_NE(sheet, nullptr);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        auto* editor = sheet->findChild<PostEditorView*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(&editor->titleField(), QStringLiteral("The lighthouse keeper"));
        QTest::keyClick(&editor->titleField(), Qt::Key_Tab);
        tabTo(editor->editor());
        QTest::keyClicks(&editor->editor(),
                         QStringLiteral("Every night she climbed the ninety-one steps to the "
                                        "lamp room, counting them under her breath."));
        QTest::keyClick(&editor->editor(), Qt::Key_Escape);
        nextTurns();
        BrandedSheet* question = editor->discardQuestion();
        ASSERT_NE(question, nullptr);
        question->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        nextTurns();

        QImage picture = grab(window, window.size());
        const QImage editorPicture = renderOpaque(*sheet);
        const QImage questionPicture = renderOpaque(*question);
        {
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
            painter.drawImage(sheet->geometry().topLeft() - window.geometry().topLeft(),
                              editorPicture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
            painter.drawImage(question->geometry().topLeft() - window.geometry().topLeft(),
                              questionPicture);
        }
        saveArtifact(picture, QStringLiteral("posts-discard-question-1366x768-") + suffix);
        saveArtifact(questionPicture, QStringLiteral("posts-discard-question-") + suffix);
        // The default keeps the post; the ring comes back to the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        nextTurns();
        EXPECT_EQ(editor->discardQuestion(), nullptr);
        EXPECT_TRUE(sheet->isVisible());
        delete sheet;
    }
}

}  // namespace
}  // namespace lexmoor::testing
