#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/NoticeEar.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Glass.h"
#include "design/RefusalSpeech.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandedSheet;
using app::design::RefusalSpeech;
using app::design::Stepper;
using app::design::WordCountField;

const QString kWords = QStringLiteral("Enter a whole number of words, 0 or more");
const QString kHours = QStringLiteral("Enter whole hours, 0 to 24");

// A form with a word-count field, a stepper for hours that refuses other text, and a plain
// field to leave them for.
struct RefusingForm {
    NoticeEar ear;
    QWidget window;
    QLineEdit* field = new QLineEdit;
    Stepper* hours = new Stepper;
    QLineEdit* other = new QLineEdit;
    WordCountField* count = nullptr;

    RefusingForm() {
        count = WordCountField::attach(*field);
        hours->setRange(0, 24);
        hours->setAccessibleName(QStringLiteral("Hours"));
        WordCountField& typed = hours->refuseOtherText(kHours);
        window.installEventFilter(&ear);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(count->withMessage(app::design::glassField(field)));
        layout->addWidget(typed.withMessage(hours));
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // What the notices shown over the window said, in order.
    QStringList said() const { return ear.heard; }

    // Waits until `count` notices were made; false after a generous wait.
    bool waitForSaid(int count) const {
        return QTest::qWaitFor([&] { return said().size() >= count; }, 5000);
    }

    // Runs the loop past the pause after typing: a word due then has been said.
    static void pastThePause() {
        QTest::qWait(static_cast<int>(RefusalSpeech::kPause.count()) * 2);
    }

    void typeHours(const QString& text) {
        hours->setFocus(Qt::TabFocusReason);
        hours->editor()->selectAll();
        QTest::keyClicks(hours, text);
    }
};

// The word is said once it stands still as typing pauses: not with each key that keeps it, and
// not at all when it went before the pause. Gone and back, it is new again.
TEST(RefusalSpeech, TheWordIsSaidOnceWhenTypingPauses) {
    qtTestApplication();
    RefusingForm form;
    form.field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.field, QStringLiteral("12x"));
    ASSERT_TRUE(form.count->isRefusing());
    EXPECT_TRUE(form.said().isEmpty()) << "said before typing paused";
    ASSERT_TRUE(form.waitForSaid(1));
    QTest::keyClicks(form.field, QStringLiteral("y"));
    RefusingForm::pastThePause();
    EXPECT_EQ(form.said(), QStringList{kWords}) << "the same word again";

    // Mended and refused again: said again.
    QTest::keyClick(form.field, Qt::Key_Backspace);
    QTest::keyClick(form.field, Qt::Key_Backspace);
    ASSERT_FALSE(form.count->isRefusing());
    QTest::keyClicks(form.field, QStringLiteral("z"));
    ASSERT_TRUE(form.waitForSaid(2));
    EXPECT_EQ(form.said(), (QStringList{kWords, kWords}));

    // A word that goes before the pause is never said.
    QTest::keyClick(form.field, Qt::Key_Backspace);
    QTest::keyClicks(form.field, QStringLiteral("q"));
    QTest::keyClick(form.field, Qt::Key_Backspace);
    ASSERT_FALSE(form.count->isRefusing());
    RefusingForm::pastThePause();
    EXPECT_EQ(form.said().size(), 2);
}

// Return in a refused field says its word at once, whatever the form does with the key (the
// form may refuse to act, do nothing, or ask the field, which says it itself); Tab out of a
// refused field says it after the focus has moved on. Each is said once; a field that takes its
// text says nothing.
TEST(RefusalSpeech, ReturnAndLeavingARefusedFieldSayItsWordOnce) {
    qtTestApplication();
    const struct {
        const char* name;
        bool stepper;
        QString text;
        Qt::Key key;
        // The form confirms on Return, as a sheet whose Save stays enabled does.
        bool formConfirms;
        QStringList said;
    } cases[] = {
        {"Return, a form that holds its action", false, "12x", Qt::Key_Return, false, {kWords}},
        {"Return, a form that asks the field", false, "12x", Qt::Key_Return, true, {kWords}},
        {"Enter on the keypad", false, "-", Qt::Key_Enter, false, {kWords}},
        {"Return, the field taking its text", false, "1200", Qt::Key_Return, true, {}},
        {"Tab away", false, "12x", Qt::Key_Tab, false, {kWords}},
        {"Tab away from text left unfinished", false, "12,0", Qt::Key_Tab, false, {kWords}},
        {"Tab away, the field taking its text", false, "12", Qt::Key_Tab, false, {}},
        {"Return in a stepper", true, "1.5", Qt::Key_Return, false, {kHours}},
        {"Tab away from a stepper", true, "1.5", Qt::Key_Tab, false, {kHours}},
        {"Tab away from a stepper taking its text", true, "15", Qt::Key_Tab, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingForm form;
        if (c.formConfirms) {
            QObject::connect(form.field, &QLineEdit::returnPressed, form.count,
                             [&form] { form.count->confirm(); });
        }
        QWidget* typedIn = form.field;
        if (c.stepper) {
            form.typeHours(c.text);
            typedIn = form.hours;
        } else {
            form.field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(form.field, c.text);
        }
        QTest::keyClick(typedIn, c.key);
        if (c.key == Qt::Key_Tab) {
            EXPECT_TRUE(form.other->hasFocus() || form.hours->hasFocus());
        }
        if (!c.said.isEmpty() && c.key != Qt::Key_Tab) {
            // Said with the key, well before a pause would say it (leaving stops the pause).
            ASSERT_TRUE(QTest::qWaitFor([&] { return !form.said().isEmpty(); },
                                        static_cast<int>(RefusalSpeech::kPause.count()) / 2));
        }
        RefusingForm::pastThePause();
        EXPECT_EQ(form.said(), c.said);
    }
}

// The word waits for the writer to stop typing: keys every 150 ms for two seconds, the word
// standing from the first, are heard once, after the last key, whether they change the text
// or only move the caret.
TEST(RefusalSpeech, TheWordWaitsForTheLastKey) {
    qtTestApplication();
    constexpr std::chrono::milliseconds kGap{150};
    constexpr int kKeys = 2000 / 150 + 1;
    const struct {
        const char* name;
        bool stepper;
        QString refused;
        std::vector<Qt::Key> keys;
        QString said;
    } cases[] = {
        {"letters that keep the word", false, "12x", {Qt::Key_Y, Qt::Key_Z}, kWords},
        {"caret keys in a stepper", true, "1.5", {Qt::Key_Left, Qt::Key_Right}, kHours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingForm form;
        QWidget* typedIn = form.field;
        if (c.stepper) {
            form.typeHours(c.refused);
            typedIn = form.hours;
        } else {
            form.field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(form.field, c.refused);
        }
        const QWidget& refusing =
            c.stepper ? static_cast<QWidget&>(*form.hours->editor()) : *form.field;
        ASSERT_EQ(RefusalSpeech::of(refusing)->refusal(), c.said) << "no word waiting";

        QTimer keys;
        keys.setInterval(kGap);
        int sent = 0;
        qsizetype heardWhileTyping = -1;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            QTest::keyClick(typedIn, c.keys[static_cast<std::size_t>(sent) % c.keys.size()]);
            if (++sent == kKeys) {
                keys.stop();
                heardWhileTyping = form.said().size();
            }
        });
        keys.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent == kKeys && !form.said().isEmpty(); },
                                    static_cast<int>(kGap.count()) * kKeys + 5000));
        EXPECT_EQ(heardWhileTyping, 0) << "said while the keys were still coming";
        RefusingForm::pastThePause();
        EXPECT_EQ(form.said(), QStringList{c.said});
    }
}

// A sheet over its window, its form's fields in Tab order: a word count, hours that refuse
// other text, a plain field; and its Save, which Return in a field presses.
struct HeldSheet {
    NoticeEar ear;
    QWidget window;
    QPointer<BrandedSheet> sheet = new BrandedSheet(
        QStringLiteral("Sheet"), std::nullopt, std::nullopt, 420, std::nullopt, false, &window);
    QWidget* content = new QWidget;
    QLineEdit* field = new QLineEdit(content);
    Stepper* hours = new Stepper(content);
    QLineEdit* plain = new QLineEdit(content);
    WordCountField* count = WordCountField::attach(*field);
    WordCountField* typedHours = nullptr;
    QAbstractButton* save = app::design::brandButton(QStringLiteral("Save"), true, content);

    HeldSheet() {
        window.resize(800, 600);
        window.installEventFilter(&ear);
        hours->setRange(0, 24);
        typedHours = &hours->refuseOtherText(kHours);
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(count->withMessage(field));
        layout->addWidget(typedHours->withMessage(hours));
        layout->addWidget(plain);
        layout->addWidget(save);
        // Its action, as a form's: it goes only with every field taking its text, and a field
        // refusing keeps the focus where the writer is.
        QObject::connect(save, &QAbstractButton::clicked, sheet, [this] {
            if (count->check() && typedHours->check()) {
                sheet->accept();
            }
        });
        sheet->setContent(content);
    }

    // Shows the sheet with `hoursText` typed in the hours (a stepper puts its own text back in
    // place of other text set unfocused), then the focus on `typedIn`, put there by the form,
    // not the writer: none of the refusals is said on the way.
    void show(const QString& hoursText, QWidget& typedIn) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        sheet->show();
        QApplication::setActiveWindow(sheet);
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        hours->setFocus(Qt::OtherFocusReason);
        hours->editor()->selectAll();
        QTest::keyClicks(hours, hoursText);
        typedIn.setFocus(Qt::OtherFocusReason);
    }
};

// Return in a field of a form held by a refusal elsewhere says that refusal, once, where the
// writer is: the first of the form's in Tab order, or the field's own when it refuses too. The
// focus stays. A form that acts on Return says nothing.
TEST(RefusalSpeech, ReturnHeldByAnotherFieldSaysThatFieldsWord) {
    qtTestApplication();
    enum class Save { held, refuses };
    enum class In { count, hours, plain };
    const struct {
        const char* name;
        QString count;
        QString hours;
        // Tab reaches the hours before the count.
        bool hoursFirst;
        Save save;
        In in;
        QStringList said;
    } cases[] = {
        {"Save held, Return in a plain field", "12x", "3", false, Save::held, In::plain, {kWords}},
        {"Save held, Return in a stepper", "12x", "3", false, Save::held, In::hours, {kWords}},
        {"Save's action refusing", "12x", "3", false, Save::refuses, In::plain, {kWords}},
        {"the first of two in Tab order", "12x", "1.5", true, Save::held, In::plain, {kHours}},
        {"Return in the later of two", "12x", "1.5", true, Save::held, In::count, {kWords}},
        {"nothing refused, the form acts", "12", "3", false, Save::refuses, In::plain, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldSheet form;
        if (c.hoursFirst) {
            QWidget::setTabOrder(form.hours, form.field);
            QWidget::setTabOrder(form.field, form.plain);
        }
        form.field->setText(c.count);
        form.save->setEnabled(c.save != Save::held);
        QWidget* typedIn = c.in == In::count   ? static_cast<QWidget*>(form.field)
                           : c.in == In::hours ? static_cast<QWidget*>(form.hours)
                                               : form.plain;
        form.show(c.hours, *typedIn);
        ASSERT_TRUE(typedIn->hasFocus());
        const bool refused = form.count->isRefusing() || form.typedHours->isRefusing();
        ASSERT_EQ(form.typedHours->isRefusing(), c.hours == QStringLiteral("1.5"));
        RefusingForm::pastThePause();
        ASSERT_TRUE(form.ear.heard.isEmpty()) << "said before Return";

        QTest::keyClick(typedIn, Qt::Key_Return);
        if (!c.said.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !form.ear.heard.isEmpty(); },
                                        static_cast<int>(RefusalSpeech::kPause.count()) / 2))
                << "nothing said with the key";
        }
        RefusingForm::pastThePause();
        EXPECT_EQ(form.ear.heard, c.said);
        if (refused) {
            EXPECT_TRUE(typedIn->hasFocus()) << "the focus moved";
            EXPECT_TRUE(form.sheet->isVisible());
        } else {
            EXPECT_FALSE(form.sheet->isVisible()) << "the form did not act";
        }
    }
}

// Arriving in a refused field says nothing more: its description comes with the focus. A
// refusal that changes while the writer is there is said in its new words.
TEST(RefusalSpeech, ArrivingSaysNothingMoreAndANewWordIsSaid) {
    qtTestApplication();
    RefusingForm form;
    form.other->setFocus(Qt::TabFocusReason);
    // Refused while the writer is elsewhere (a form checking its fields), then come back to.
    form.field->setText(QStringLiteral("abc"));
    ASSERT_TRUE(form.count->isRefusing());
    form.field->setFocus(Qt::BacktabFocusReason);
    RefusingForm::pastThePause();
    EXPECT_TRUE(form.said().isEmpty());

    const QString sessions = QStringLiteral("Enter a whole number of sessions, 0 or more");
    WordCountField::Options options;
    options.refusal = sessions;
    WordCountField::attach(*form.field, options);
    ASSERT_TRUE(form.waitForSaid(1));
    EXPECT_EQ(form.said(), QStringList{sessions});
}

// A form's own refusal, outside any word-count field, is said the same way through the field's
// speech.
TEST(RefusalSpeech, AFormsOwnRefusalIsSaidOnReturn) {
    qtTestApplication();
    RefusingForm form;
    form.other->setFocus(Qt::TabFocusReason);
    const QString late = QStringLiteral("End after the start");
    RefusalSpeech::attach(*form.other).setRefusal(late);
    QTest::keyClick(form.other, Qt::Key_Return);
    ASSERT_TRUE(form.waitForSaid(1));
    EXPECT_EQ(form.said(), QStringList{late});
    RefusalSpeech::attach(*form.other).setRefusal(QString());
    QTest::keyClick(form.other, Qt::Key_Return);
    RefusingForm::pastThePause();
    EXPECT_EQ(form.said().size(), 1);
}

}  // namespace
}  // namespace lexmoor::testing
