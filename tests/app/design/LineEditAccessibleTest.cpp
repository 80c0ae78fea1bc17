#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/QtTestApplication.h"

namespace lexmoor::testing {
namespace {

QAccessibleInterface* lineEditHeard(QWidget* widget) {
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(heard, nullptr);
    return heard;
}

// Orca splits a field's line by its attribute runs before speaking it: the whole text must be
// one run from any offset in it, or the last character is never spoken.
TEST(LineEditAccessible, AFieldsWholeTextIsOneRunOfAttributes) {
    qtTestApplication();
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* filled = new QLineEdit(QStringLiteral("five"));
    auto* empty = new QLineEdit;
    column->addWidget(filled);
    column->addWidget(empty);
    page.show();

    QAccessibleTextInterface* text = lineEditHeard(filled)->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset = 0; offset <= 4; ++offset) {
        SCOPED_TRACE(offset);
        int start = -9;
        int end = -9;
        EXPECT_TRUE(text->attributes(offset, &start, &end).isEmpty());
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 4);
    }
    int start = -9;
    int end = -9;
    text->attributes(7, &start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    lineEditHeard(empty)->textInterface()->attributes(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

// What a field tells a screen reader and what an assistive tool may do to it, as Qt's own
// description of a line edit had it, except: a password's text is masked, not withheld, and a
// read-only field or a validator refuses an inserted text that Qt's let through.
struct LineEditAccessibleCase {
    const char* name;
    QLineEdit::EchoMode echo;
    bool readOnly;
    bool digitsOnly;
    const char* value;
    const char* whole;     // text(0, characterCount())
    const char* middle;    // text(1, 3)
    const char* inserted;  // the field's text after insertText(1, "X")
    bool refusesEdits;     // read-only, or showing nothing to edit at
};

TEST(LineEditAccessible, AFieldReadsAndEditsAsQtsOwnDescriptionHadIt) {
    qtTestApplication();
    const LineEditAccessibleCase cases[] = {
        {"plain", QLineEdit::Normal, false, false, "five", "five", "iv", "fXive", false},
        {"read-only", QLineEdit::Normal, true, false, "five", "five", "iv", "five", true},
        {"password", QLineEdit::Password, false, false, "****", "****", "**", "fXive", false},
        {"password shown while edited", QLineEdit::PasswordEchoOnEdit, false, false, "****", "****",
         "**", "fXive", false},
        {"no echo", QLineEdit::NoEcho, false, false, "", "", "", "five", true},
        {"digits only", QLineEdit::Normal, false, true, "1234", "1234", "23", "1234", false},
    };
    for (const LineEditAccessibleCase& kase : cases) {
        SCOPED_TRACE(kase.name);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* label = new QLabel(QStringLiteral("Word &target"));
        const bool digits = kase.digitsOnly;
        auto* field = new QLineEdit(digits ? QStringLiteral("1234") : QStringLiteral("five"));
        label->setBuddy(field);
        field->setPlaceholderText(QStringLiteral("e.g. 500"));
        field->setEchoMode(kase.echo);
        field->setReadOnly(kase.readOnly);
        if (digits) {
            field->setValidator(new QIntValidator(0, 99999, field));
        }
        column->addWidget(label);
        column->addWidget(field);
        page.show();
        field->setFocus();

        QAccessibleInterface* heard = lineEditHeard(field);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::EditableText);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Word target"));
        EXPECT_EQ(heard->text(QAccessible::Value), QString::fromUtf8(kase.value));
        EXPECT_EQ(heard->text(QAccessible::Description), QStringLiteral("e.g. 500"));
        const QAccessible::State state = heard->state();
        EXPECT_TRUE(state.editable);
        EXPECT_TRUE(state.focusable);
        EXPECT_EQ(state.focused, field->hasFocus());
        EXPECT_EQ(state.readOnly, kase.readOnly);
        EXPECT_EQ(state.passwordEdit, kase.echo != QLineEdit::Normal);
        EXPECT_EQ(heard->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::setFocusAction()});

        QAccessibleTextInterface* text = heard->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), QString::fromUtf8(kase.whole));
        EXPECT_EQ(text->text(0, -1), QString::fromUtf8(kase.whole));
        EXPECT_EQ(text->text(1, 3), QString::fromUtf8(kase.middle));
        EXPECT_EQ(text->cursorPosition(), text->characterCount());

        if (text->characterCount() > 0) {
            int start = -1;
            int end = -1;
            text->setSelection(0, 1, 3);
            EXPECT_EQ(text->selectionCount(), 1);
            text->selection(0, &start, &end);
            EXPECT_EQ(start, 1);
            EXPECT_EQ(end, 3);
            text->removeSelection(0);
            EXPECT_EQ(text->selectionCount(), 0);
            text->setCursorPosition(2);
            EXPECT_EQ(text->cursorPosition(), 2);
        }

        const QString before = field->text();
        heard->editableTextInterface()->insertText(1, QStringLiteral("X"));
        EXPECT_EQ(field->text(), QString::fromUtf8(kase.inserted));
        field->setText(before);
        heard->editableTextInterface()->replaceText(1, 3, QStringLiteral("99"));
        EXPECT_EQ(field->text(),
                  kase.refusesEdits ? before : before.left(1) + "99" + before.mid(3));
        field->setText(before);
        heard->editableTextInterface()->deleteText(1, 2);
        EXPECT_EQ(field->text(), kase.refusesEdits ? before : before.left(1) + before.mid(2));
        field->setText(before);
        heard->setText(QAccessible::Value, QStringLiteral("abc"));
        EXPECT_EQ(field->text(), kase.readOnly || digits ? before : QStringLiteral("abc"));
    }
}

// The characters' places on screen follow the text as it is drawn, scrolled or not: a point in
// a character's rectangle is that character's offset.
TEST(LineEditAccessible, ACharactersRectangleAndItsOffsetMeet) {
    qtTestApplication();
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* field = new QLineEdit(QStringLiteral("five"));
    auto* scrolled = new QLineEdit(QStringLiteral("a long sentence that does not fit in the box"));
    scrolled->setFixedWidth(80);
    column->addWidget(field);
    column->addWidget(scrolled);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // A field learns where its scrolled text lies as it paints.
    scrolled->setCursorPosition(static_cast<int>(scrolled->text().size()));
    page.repaint();

    for (QLineEdit* edit : {field, scrolled}) {
        QAccessibleTextInterface* text = lineEditHeard(edit)->textInterface();
        const int last = text->characterCount() - 1;
        for (int offset : {last - 2, last - 1, last}) {
            SCOPED_TRACE(offset);
            const QRect place = text->characterRect(offset);
            ASSERT_TRUE(place.isValid());
            EXPECT_TRUE(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(place));
            EXPECT_EQ(text->offsetAtPoint(place.center() - QPoint(place.width() / 4, 0)), offset);
        }
        EXPECT_FALSE(text->characterRect(last + 1).isValid());
    }
}

// A spin box reads its text through its line edit's description: it stays whole.
TEST(LineEditAccessible, ASpinBoxStillReadsItsText) {
    qtTestApplication();
    QSpinBox box;
    box.setSuffix(QStringLiteral(" min"));
    box.setValue(25);
    box.show();
    QAccessibleInterface* heard = lineEditHeard(&box);
    ASSERT_NE(heard->textInterface(), nullptr);
    EXPECT_EQ(heard->textInterface()->text(0, heard->textInterface()->characterCount()),
              QStringLiteral("25 min"));
    EXPECT_EQ(heard->text(QAccessible::Value), QStringLiteral("25 min"));
}

}  // namespace
}  // namespace lexmoor::testing
