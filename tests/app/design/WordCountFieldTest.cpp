#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/QtTestApplication.h"
#include "design/Glass.h"
#include "design/WordCountField.h"

namespace lexmoor::testing {
namespace {

using app::design::WordCountField;

struct WordCountFieldForm {
    QWidget window;
    QLineEdit* field = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    WordCountField* count = nullptr;

    explicit WordCountFieldForm(WordCountField::Options options = {}) {
        field->setObjectName(QStringLiteral("countField"));
        count = WordCountField::attach(*field, std::move(options));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(count->withMessage(app::design::glassField(field)));
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QString description() const {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        return face != nullptr ? face->text(QAccessible::Description) : QString();
    }
};

// A letter typed shows the word at once, and it is what a screen reader hears with the field;
// the first digits of a grouped count say nothing yet; a count read whole takes the word away.
TEST(WordCountFieldKept, TheWordFollowsWhatIsTyped) {
    qtTestApplication();
    WordCountFieldForm form;
    form.field->setFocus();
    QTest::keyClicks(form.field, QStringLiteral("12,0"));
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_EQ(form.field->text(), QStringLiteral("12,0"));
    QTest::keyClicks(form.field, QStringLiteral("00"));
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_EQ(WordCountField::readCount(form.field->text()).value, 12000);

    QTest::keyClicks(form.field, QStringLiteral("x"));
    // Kept as typed: the writer sees what was refused.
    EXPECT_EQ(form.field->text(), QStringLiteral("12,000x"));
    EXPECT_TRUE(form.count->isRefusing());
    EXPECT_TRUE(form.count->message().isVisible());
    EXPECT_EQ(form.count->message().text(),
              QStringLiteral("Enter a whole number of words, 0 or more"));
    EXPECT_EQ(form.description(), QStringLiteral("Enter a whole number of words, 0 or more"));
    EXPECT_FALSE(form.count->accepts());

    QTest::keyClick(form.field, Qt::Key_Backspace);
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_FALSE(form.count->message().isVisible());
    EXPECT_EQ(form.description(), QString());
}

// Text still unfinished is refused when the writer leaves the field, and when the form asks:
// then the field takes the focus back. An empty field is no number where the form takes none,
// and refused where it needs one.
TEST(WordCountFieldKept, UnfinishedAndEmptyAreAnsweredOnLeavingAndOnConfirm) {
    qtTestApplication();
    WordCountFieldForm form;
    form.field->setFocus();
    QTest::keyClicks(form.field, QStringLiteral("12,0"));
    QTest::keyClick(form.field, Qt::Key_Tab);
    EXPECT_TRUE(form.other->hasFocus());
    EXPECT_TRUE(form.count->isRefusing());

    form.field->setText(QStringLiteral("-"));
    EXPECT_FALSE(form.count->confirm());
    EXPECT_TRUE(form.field->hasFocus());
    // Moved there, the field says its word with its name: no notice besides. Refused where the
    // focus already is (Return in the field), the word is said: the focus does not move, so
    // nothing else would be heard.
    EXPECT_TRUE(form.window.findChildren<QWidget*>(QStringLiteral("spokenNotice")).isEmpty());
    EXPECT_FALSE(form.count->confirm());
    const QList<QWidget*> notices =
        form.window.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notices.front())->text(QAccessible::Name),
              form.count->message().text());
    form.field->clear();
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_TRUE(form.count->confirm());

    WordCountFieldForm needed(WordCountField::Options{
        .emptyAllowed = false, .refusal = QStringLiteral("Enter a number"), .reader = {}});
    needed.other->setFocus();
    EXPECT_FALSE(needed.count->confirm());
    EXPECT_TRUE(needed.field->hasFocus());
    EXPECT_EQ(needed.count->message().text(), QStringLiteral("Enter a number"));
    needed.field->setText(QStringLiteral("500"));
    EXPECT_TRUE(needed.count->confirm());
    EXPECT_FALSE(needed.count->isRefusing());
}

// Words are never fewer than none: a minus says so as it is typed, and goes with the minus. A
// field told a lower count takes signed counts down to it.
TEST(WordCountFieldKept, AMinusIsRefusedAtOnceWhereCountsAreZeroOrMore) {
    qtTestApplication();
    WordCountFieldForm form;
    form.field->setFocus();
    QTest::keyClicks(form.field, QStringLiteral("-"));
    EXPECT_TRUE(form.count->isRefusing());
    EXPECT_EQ(form.description(), QStringLiteral("Enter a whole number of words, 0 or more"));
    QTest::keyClicks(form.field, QStringLiteral("50"));
    EXPECT_TRUE(form.count->isRefusing());
    EXPECT_FALSE(form.count->confirm());
    EXPECT_EQ(form.field->text(), QStringLiteral("-50"));
    QTest::keyClick(form.field, Qt::Key_Home);
    QTest::keyClick(form.field, Qt::Key_Delete);
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_TRUE(form.count->confirm());

    WordCountFieldForm signedForm(WordCountField::Options{.emptyAllowed = true,
                                                          .lowest = -100,
                                                          .refusal = QStringLiteral("From -100 up"),
                                                          .reader = {},
                                                          .answersAtOnce = false});
    signedForm.field->setFocus();
    QTest::keyClicks(signedForm.field, QStringLiteral("-50"));
    EXPECT_FALSE(signedForm.count->isRefusing());
    EXPECT_TRUE(signedForm.count->confirm());
    QTest::keyClicks(signedForm.field, QStringLiteral("0"));
    EXPECT_TRUE(signedForm.count->isRefusing());
    EXPECT_EQ(signedForm.count->message().text(), QStringLiteral("From -100 up"));
}

// A count pasted with its separators is taken whole, as typed, where a digits-only field threw
// the paste away.
TEST(WordCountFieldKept, APastedGroupedCountIsTakenWhole) {
    qtTestApplication();
    WordCountFieldForm form;
    form.field->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12,000"));
    QTest::keySequence(form.field, QKeySequence::Paste);
    if (form.field->text().isEmpty()) {
        // A platform without a clipboard: the paste as the field receives it.
        form.field->insert(QStringLiteral("12,000"));
    }
    EXPECT_EQ(form.field->text(), QStringLiteral("12,000"));
    EXPECT_EQ(WordCountField::readCount(form.field->text()).value, 12000);
    EXPECT_TRUE(form.count->confirm());
}

}  // namespace
}  // namespace lexmoor::testing
