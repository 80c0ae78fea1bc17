#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <clocale>
#include <functional>
#include <string>

#include "app/QtTestApplication.h"
#include "screens/profiles/PostBodyWriter.h"
#include "screens/profiles/RichTextHTML.h"

// The fragment written from documents built as the editor builds them, character for
// character, in the C locale and in one whose decimal separator is a comma.
namespace lexmoor::app::screens {
namespace {

namespace rich = RichTextHTML;

QTextCharFormat font(const QString& family, double points, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    rich::setPointSize(format, points);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    format.setFontItalic(italic);
    return format;
}

QTextCharFormat coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

QTextCharFormat linked(const QString& href, QTextCharFormat format = {}) {
    format.setAnchor(true);
    format.setAnchorHref(href);
    return format;
}

void insert(QTextDocument& document, const QString& text, const QTextCharFormat& format = {}) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    rich::insertPlainText(cursor, text, format);
}

void alignFirst(QTextDocument& document, Qt::Alignment alignment, double indent = 0) {
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    if (indent != 0) {
        format.setLeftMargin(indent);
    }
    cursor.setBlockFormat(format);
}

struct WriterCase {
    const char* name;
    std::function<void(QTextDocument&)> build;
    const char16_t* expected;
};

const WriterCase writerCases[] = {
    {"empty document", [](QTextDocument&) {}, u""},
    {"plain word", [](QTextDocument& d) { insert(d, QStringLiteral("Hello")); }, u"<p>Hello</p>"},
    {"styled centred word",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignHCenter);
         QTextCharFormat format = font(QStringLiteral("Helvetica"), 14, true);
         format.setForeground(QColor(0, 0, 0));
         insert(d, QStringLiteral("Hello"), format);
     },
     u"<p style=\"text-align: center\"><span style=\"font-family: 'Helvetica'; font-size: 14px; "
     u"font-weight: bold; color: #000000\">Hello</span></p>"},
    {"trailing line feed dropped", [](QTextDocument& d) { insert(d, QStringLiteral("Hello\n")); },
     u"<p>Hello</p>"},
    {"only a line feed", [](QTextDocument& d) { insert(d, QStringLiteral("\n")); }, u"<p><br></p>"},
    {"leading empty paragraphs kept",
     [](QTextDocument& d) { insert(d, QStringLiteral("\n\nHello")); },
     u"<p><br></p><p><br></p><p>Hello</p>"},
    {"CR LF is one break", [](QTextDocument& d) { insert(d, QStringLiteral("A\r\nB")); },
     u"<p>A</p><p>B</p>"},
    {"CR CR is two breaks", [](QTextDocument& d) { insert(d, QStringLiteral("A\r\rB")); },
     u"<p>A</p><p><br></p><p>B</p>"},
    {"three line feeds", [](QTextDocument& d) { insert(d, QStringLiteral("A\n\n\nB")); },
     u"<p>A</p><p><br></p><p><br></p><p>B</p>"},
    {"line separator stays inside", [](QTextDocument& d) { insert(d, QStringLiteral("A\u2028B")); },
     u"<p>A\u2028B</p>"},
    {"centred empty paragraph has no style",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignHCenter, 20);
         insert(d, QStringLiteral("\nHello"));
     },
     u"<p><br></p><p style=\"text-align: center; margin-left: 20px\">Hello</p>"},
    {"indent 20.7 keeps its whole points",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignHCenter, 20.7);
         insert(d, QStringLiteral("x"));
     },
     u"<p style=\"text-align: center; margin-left: 20px\">x</p>"},
    {"indent 0.5 is written as 0",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignLeft, 0.5);
         insert(d, QStringLiteral("x"));
     },
     u"<p style=\"margin-left: 0px\">x</p>"},
    {"negative indent and left alignment write nothing",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignLeft, -3);
         insert(d, QStringLiteral("x"));
     },
     u"<p>x</p>"},
    {"indent levels count at the document's indent width",
     [](QTextDocument& d) {
         d.setIndentWidth(30);
         QTextCursor cursor(&d);
         QTextBlockFormat format;
         format.setIndent(2);
         format.setLeftMargin(5);
         format.setAlignment(Qt::AlignRight);
         cursor.setBlockFormat(format);
         insert(d, QStringLiteral("x"));
     },
     u"<p style=\"text-align: right; margin-left: 65px\">x</p>"},
    {"justified",
     [](QTextDocument& d) {
         alignFirst(d, Qt::AlignJustify);
         insert(d, QStringLiteral("x"));
     },
     u"<p style=\"text-align: justify\">x</p>"},
    {"sizes whole, halves and almost whole",
     [](QTextDocument& d) {
         insert(d, QStringLiteral("a"), font(QStringLiteral("Helvetica"), 14));
         insert(d, QStringLiteral("b"), font(QStringLiteral("Helvetica"), 13.5));
         insert(d, QStringLiteral("c"), font(QStringLiteral("Helvetica"), 13.96));
     },
     u"<p><span style=\"font-family: 'Helvetica'; font-size: 14px\">a</span>"
     u"<span style=\"font-family: 'Helvetica'; font-size: 13.5px\">b</span>"
     u"<span style=\"font-family: 'Helvetica'; font-size: 14.0px\">c</span></p>"},
    {"family sanitised",
     [](QTextDocument& d) {
         insert(d, QStringLiteral("x"), font(QStringLiteral("O'Brien \"Sans\"; <b>&"), 12));
     },
     u"<p><span style=\"font-family: 'OBrien Sans b&'; font-size: 12px\">x</span></p>"},
    {"bold before italic",
     [](QTextDocument& d) {
         insert(d, QStringLiteral("x"), font(QStringLiteral("Helvetica"), 12, true, true));
     },
     u"<p><span style=\"font-family: 'Helvetica'; font-size: 12px; font-weight: bold; "
     u"font-style: italic\">x</span></p>"},
    {"colours: opaque red, half black, alpha 0.999 and 0.998",
     [](QTextDocument& d) {
         insert(d, QStringLiteral("a"), coloured(QColor(255, 0, 0)));
         insert(d, QStringLiteral("b"), coloured(QColor::fromRgbF(0, 0, 0, 0.5)));
         insert(d, QStringLiteral("c"), coloured(QColor::fromRgbF(0, 0, 1, 0.999)));
         insert(d, QStringLiteral("d"), coloured(QColor::fromRgbF(0, 0, 1, 0.998)));
     },
     u"<p><span style=\"color: #ff0000\">a</span><span style=\"color: rgba(0, 0, 0, 0.500)\">b"
     u"</span><span style=\"color: #0000ff\">c</span><span style=\"color: rgba(0, 0, 255, "
     u"0.998)\">d</span></p>"},
    {"underline and strikethrough",
     [](QTextDocument& d) {
         QTextCharFormat format;
         format.setFontUnderline(true);
         format.setFontStrikeOut(true);
         insert(d, QStringLiteral("x"), format);
     },
     u"<p><span style=\"text-decoration: underline line-through\">x</span></p>"},
    {"super, sub and baseline",
     [](QTextDocument& d) {
         QTextCharFormat super;
         super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
         QTextCharFormat sub;
         sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
         insert(d, QStringLiteral("a"), super);
         insert(d, QStringLiteral("b"), sub);
         insert(d, QStringLiteral("c"), QTextCharFormat());
     },
     u"<p><span style=\"vertical-align: super\">a</span><span style=\"vertical-align: sub\">b"
     u"</span>c</p>"},
    {"escaping", [](QTextDocument& d) { insert(d, QStringLiteral("a&b<c>\"d\" 'e' &amp;\t  f")); },
     u"<p>a&amp;b&lt;c&gt;&quot;d&quot; 'e' &amp;amp;\t  f</p>"},
    {"capital scheme accepted, address escaped",
     [](QTextDocument& d) {
         insert(d, QStringLiteral("x"),
                linked(QStringLiteral("HTTPS://Example.com/a?b=1&c=\"2\"")));
     },
     u"<p><a href=\"HTTPS://Example.com/a?b=1&amp;c=&quot;2&quot;\">x</a></p>"},
    {"other schemes dropped, styles kept",
     [](QTextDocument& d) {
         QTextCharFormat bold;
         bold.setFontWeight(QFont::Bold);
         insert(d, QStringLiteral("a"), linked(QStringLiteral("mailto:a@b.example"), bold));
         insert(d, QStringLiteral("b"), linked(QStringLiteral("javascript:alert(1)")));
         insert(d, QStringLiteral("c"), linked(QStringLiteral("file:///etc/passwd")));
         insert(d, QStringLiteral("d"), linked(QStringLiteral("quorvane://open")));
     },
     u"<p><span style=\"font-weight: bold\">a</span>bcd</p>"},
    {"link wraps the span",
     [](QTextDocument& d) {
         QTextCharFormat format = linked(QStringLiteral("https://a.example/"));
         format.setFontItalic(true);
         insert(d, QStringLiteral("x"), format);
     },
     u"<p><a href=\"https://a.example/\"><span style=\"font-style: italic\">x</span></a></p>"},
    {"weight below bold is not bold",
     [](QTextDocument& d) {
         QTextCharFormat format;
         format.setFontWeight(QFont::DemiBold);
         insert(d, QStringLiteral("x"), format);
     },
     u"<p>x</p>"},
    {"emoji and non-ASCII unchanged",
     [](QTextDocument& d) { insert(d, QStringLiteral("caf\u00e9 \U0001F525")); },
     u"<p>caf\u00e9 \U0001F525</p>"},
};

class PostBodyWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::qtTestApplication(); }

    void expectAllCases() {
        for (const auto& c : writerCases) {
            SCOPED_TRACE(c.name);
            QTextDocument document;
            c.build(document);
            EXPECT_EQ(rich::html(document).toStdU16String(), std::u16string(c.expected));
        }
    }
};

TEST_F(PostBodyWriterTest, WritesEachEdgeCaseExactly) {
    expectAllCases();
}

TEST_F(PostBodyWriterTest, WritesTheSameUnderAGermanLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    const QLocale previousDefault;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    expectAllCases();
    QLocale::setDefault(previousDefault);
    std::setlocale(LC_ALL, previous.c_str());
}

// Model values the document can't hold: exact halves, out-of-range and non-finite numbers, and
// line breaks inside a run.
TEST_F(PostBodyWriterTest, WritesModelValuesAtTheirLimits) {
    EXPECT_EQ(PostBodyWriter::cssColor({0.5, 0, 1, 1}), QStringLiteral("#8000ff"));
    EXPECT_EQ(PostBodyWriter::cssColor({1.5, -0.2, 0.25, 0.25}),
              QStringLiteral("rgba(255, 0, 64, 0.250)"));
    EXPECT_EQ(PostBodyWriter::cssColor({0, 0, 0, 0.9986}), QStringLiteral("#000000"));
    EXPECT_EQ(PostBodyWriter::cssColor({0, 0, 0, -1}), QStringLiteral("rgba(0, 0, 0, 0.000)"));
    EXPECT_EQ(PostBodyWriter::cssColor({std::nan(""), 0, 0, 1}), std::nullopt);
    EXPECT_EQ(PostBodyWriter::trimmed(std::nan("")), QString());
    EXPECT_EQ(PostBodyWriter::trimmed(1e9), QStringLiteral("1000000000"));

    PostBodyRun run;
    run.text = QStringLiteral("a\r\nb\nc");
    run.size = std::numeric_limits<double>::infinity();
    run.bold = true;
    PostBodyParagraph paragraph;
    paragraph.alignment = PostBodyAlignment::center;
    paragraph.headIndent = std::numeric_limits<double>::infinity();
    paragraph.runs.push_back(run);
    EXPECT_EQ(PostBodyWriter::write(PostBody{{paragraph}}).toStdU16String(),
              std::u16string(u"<p style=\"text-align: center\"><span style=\"font-weight: "
                             u"bold\">a</span></p><p style=\"text-align: center\"><span "
                             u"style=\"font-weight: bold\">b</span></p><p style=\"text-align: "
                             u"center\"><span style=\"font-weight: bold\">c</span></p>"));
}

}  // namespace
}  // namespace lexmoor::app::screens
