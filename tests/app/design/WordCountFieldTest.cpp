#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <tuple>

#include "app/QtTestApplication.h"
#include "app/support/NamedLabels.h"
#include "app/support/ZoneAndLocale.h"
#include "design/FocusRing.h"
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
    EXPECT_EQ(form.count->refusal(), QStringLiteral("Enter a whole number of words, 0 or more"));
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
              form.count->refusal());
    form.field->clear();
    EXPECT_FALSE(form.count->isRefusing());
    EXPECT_TRUE(form.count->confirm());

    WordCountFieldForm needed(WordCountField::Options{
        .emptyAllowed = false, .refusal = QStringLiteral("Enter a number"), .reader = {}});
    needed.other->setFocus();
    EXPECT_FALSE(needed.count->confirm());
    EXPECT_TRUE(needed.field->hasFocus());
    EXPECT_EQ(needed.count->refusal(), QStringLiteral("Enter a number"));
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
    EXPECT_EQ(signedForm.count->refusal(), QStringLiteral("From -100 up"));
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

// The word shows whole under its field: the range it closes with never breaks across lines, it
// stands clear of the focus ring around the glass, and it wraps under the field rather than
// widen the field's column, so the field and its text stay where they were.
TEST(WordCountFieldKept, TheWordStandsWholeUnderTheFieldWhichStaysPut) {
    qtTestApplication();
    const QChar nbsp(0x00A0);
    const struct {
        QString refusal;
        QString shown;
    } words[] = {
        {"Enter whole hours, 0 to 24", QString("Enter whole hours, 0") + nbsp + "to" + nbsp + "24"},
        {"Enter a whole number of words, 1 or more",
         QString("Enter a whole number of words, 1") + nbsp + "or" + nbsp + "more"},
        {"Enter a number of minutes above 0", "Enter a number of minutes above 0"},
        {"Enter whole words other than 0, such as 500 or -300 for words removed",
         "Enter whole words other than 0, such as 500 or -300 for words removed"},
    };
    for (const auto& word : words) {
        SCOPED_TRACE(word.refusal.toStdString());
        WordCountFieldForm form(WordCountField::Options{.emptyAllowed = true,
                                                        .lowest = 0,
                                                        .refusal = word.refusal,
                                                        .reader = {},
                                                        .answersAtOnce = false});
        form.field->setFixedWidth(90);
        QWidget& glass = *form.field->parentWidget();
        // Room below for the word, as a page or a sheet has.
        static_cast<QVBoxLayout*>(form.window.layout())->addStretch(1);
        form.window.resize(240, 300);
        nextTurn();
        const QRect glassBefore(glass.mapTo(&form.window, QPoint()), glass.size());
        const QPoint fieldBefore = form.field->mapTo(&form.window, QPoint());
        form.field->setFocus();
        QTest::keyClicks(form.field, QStringLiteral("abc"));
        nextTurn();
        ASSERT_TRUE(form.count->message().isVisible());
        EXPECT_EQ(form.count->message().text(), word.shown);
        EXPECT_EQ(form.count->refusal(), word.refusal) << "heard with plain spaces";
        EXPECT_EQ(QRect(glass.mapTo(&form.window, QPoint()), glass.size()), glassBefore);
        EXPECT_EQ(form.field->mapTo(&form.window, QPoint()), fieldBefore);
        const QLabel& message = form.count->message();
        EXPECT_LE(message.width(), glass.width());
        EXPECT_GE(message.height(), message.heightForWidth(message.width()))
            << "every line of the word shows";
        EXPECT_GT(message.mapTo(&form.window, QPoint()).y(),
                  glassBefore.bottom() + app::design::FocusRing::kReach + 1)
            << "clear of the ring's band";
    }
}

// Where the decimal point is a comma, a comma makes a fraction, which no count has: "12,000"
// is refused there, never read as twelve thousand, and the full stop groups.
TEST(WordCountFieldKept, ACommaIsAFractionWhereTheLocaleSaysSo) {
    qtTestApplication();
    ZoneAndLocale berlin("Europe/Berlin", QStringLiteral("de_DE"));
    for (const auto& [typed, state, value] :
         {std::tuple{"12.000", text::TypedNumberState::complete, 12000},
          std::tuple{"12,000", text::TypedNumberState::unreadable, 0},
          std::tuple{"1,5", text::TypedNumberState::unreadable, 0},
          std::tuple{"12 000", text::TypedNumberState::complete, 12000}}) {
        SCOPED_TRACE(typed);
        const text::TypedCount read = WordCountField::readCount(QString::fromUtf8(typed));
        EXPECT_EQ(read.state, state);
        EXPECT_EQ(read.value, value);
    }
}

}  // namespace
}  // namespace lexmoor::testing
