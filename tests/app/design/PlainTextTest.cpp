#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include "app/QtTestApplication.h"
#include "design/PlainText.h"

namespace lexmoor::testing {
namespace {

namespace PlainText = app::design::PlainText;

// Markup whose image, were it read as rich text, would load a solid red file from disk.
class PlainTextMarkup : public ::testing::Test {
  protected:
    void SetUp() override {
        qtTestApplication();
        ASSERT_TRUE(folder_.isValid());
        const QString path = folder_.filePath(QStringLiteral("red.png"));
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(path));
        markup_ = QStringLiteral("<b>x</b> <img src=") + QUrl::fromLocalFile(path).toString() +
                  QStringLiteral(">");
    }

    static bool hasRed(QWidget& widget) {
        const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                    return true;
                }
            }
        }
        return false;
    }

    QTemporaryDir folder_;
    QString markup_;
};

TEST_F(PlainTextMarkup, LabelShowsTheMarkupAndLoadsNothing) {
    QLabel label;
    PlainText::setText(label, markup_);
    label.adjustSize();
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), markup_);
    EXPECT_FALSE(hasRed(label));

    // The same text left to Qt's guess does load the file: the probe sees it.
    QLabel guessed(markup_);
    guessed.adjustSize();
    EXPECT_TRUE(hasRed(guessed));
}

TEST_F(PlainTextMarkup, ToolTipReadsAsTheMarkupAndLoadsNothing) {
    QWidget owner;
    PlainText::setToolTip(owner, markup_);
    QTextDocument document;
    document.setHtml(owner.toolTip());
    EXPECT_EQ(document.toPlainText(), markup_);
    EXPECT_TRUE(Qt::mightBeRichText(owner.toolTip()));

    owner.show();
    QToolTip::showText(QPoint(10, 10), owner.toolTip(), &owner);
    QLabel* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible()) {
            tip = qobject_cast<QLabel*>(widget);
        }
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(hasRed(*tip));
    QToolTip::hideText();
}

// Qt gives a screen reader the tool tip as the description, markup and all: it hears the words.
TEST_F(PlainTextMarkup, ToolTipIsHeardAsItsWordsAndLeavesAnOwnDescription) {
    QPushButton plain(QStringLiteral("Blog"));
    QPushButton described(QStringLiteral("Edit"));
    described.setAccessibleDescription(QStringLiteral("Opens the link's sheet"));
    const auto heard = [](QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Description);
    };
    PlainText::setToolTip(plain, markup_);
    PlainText::setToolTip(described, markup_);
    EXPECT_EQ(heard(plain), markup_);
    EXPECT_EQ(heard(described), QStringLiteral("Opens the link's sheet"));

    // A new tip is heard in place of the old one; a removed one leaves nothing to hear.
    PlainText::setToolTip(plain, QStringLiteral("https://ann.example"));
    EXPECT_EQ(heard(plain), QStringLiteral("https://ann.example"));
    PlainText::setToolTip(plain, QString());
    EXPECT_EQ(heard(plain), QString());
}

TEST_F(PlainTextMarkup, MessageBoxShowsBothTextsLiterally) {
    QMessageBox box;
    PlainText::setMessage(box, markup_, markup_);
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    const auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(informative->text(), markup_);
    box.adjustSize();
    EXPECT_FALSE(hasRed(box));
}

TEST(PlainTextButton, AmpersandIsShownAndTakesNoMnemonic) {
    qtTestApplication();
    QPushButton button;
    PlainText::setText(button, QStringLiteral("R&D"));
    EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty());
    EXPECT_FALSE(QKeySequence::mnemonic(QStringLiteral("R&D")).isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("R&D"));
}

TEST(PlainTextTrim, SpacesAndTabsGoLineBreaksStay) {
    struct Case {
        const char16_t* text;
        const char16_t* trimmed;
    };
    const Case cases[] = {
        {u" \t a b \t", u"a b"},  {u"\u00A0\u2003name\u3000", u"name"},
        {u"\n x \n", u"\n x \n"}, {u"\t\nline\n ", u"\nline\n"},
        {u" \t ", u""},           {u"", u""},
        {u"\u200Bx", u"\u200Bx"},  // a zero-width space is a format character, not a space
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PlainText::trimmed(text), QString::fromUtf16(c.trimmed));
    }
}

}  // namespace
}  // namespace lexmoor::testing
