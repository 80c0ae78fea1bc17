#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <random>

#include "app/QtTestApplication.h"
#include "app/profiles/PostBodySamples.h"
#include "app/support/Grab.h"
#include "community/WebURL.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostBodyWriter.h"
#include "screens/profiles/RichTextHTML.h"

namespace lexmoor::app::screens {
namespace {

namespace rich = RichTextHTML;

PostBody read(std::string_view html) {
    return PostBodyReader::read(html);
}

QString texts(const PostBody& body) {
    QStringList paragraphs;
    for (const auto& paragraph : body.paragraphs) {
        paragraphs << paragraph.text();
    }
    return paragraphs.join(u'|');
}

// Counts every resource the toolkit asks the document for while laying it out and drawing.
class CountingDocument : public QTextDocument {
  public:
    int loads = 0;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        ++loads;
        return QTextDocument::loadResource(type, name);
    }
};

void layOutAndDraw(QTextDocument& document) {
    document.setTextWidth(400);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
}

class PostBodyReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::qtTestApplication(); }
};

TEST_F(PostBodyReaderTest, ReadsPixelsAndPointsAsPoints) {
    const struct {
        const char* html;
        double size;
    } cases[] = {
        {"<p><span style=\"font-size: 14px\">a</span></p>", 14},
        {"<p><span style=\"font-size: 10pt\">a</span></p>", 10},
        {"<p><span style=\"FONT-SIZE:13.5PX\">a</span></p>", 13.5},
        {"<p><span style=\"font-size: 13.96px\">a</span></p>", 14},
        {"<p><span style=\"font-size: 1e9px\">a</span></p>", 512},
        {"<p><span style=\"font-size: -3px\">a</span></p>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const PostBody body = read(c.html);
        ASSERT_EQ(body.paragraphs.size(), 1u);
        ASSERT_EQ(body.paragraphs[0].runs.size(), 1u);
        EXPECT_EQ(body.paragraphs[0].runs[0].size, c.size);
    }
    for (const char* ignored : {"font-size: NaNpx", "font-size: 2em", "font-size: 0x10px",
                                "font-size: infpt", "font-size: px"}) {
        SCOPED_TRACE(ignored);
        const PostBody body = read(std::string("<p><span style=\"") + ignored + "\">a</span></p>");
        EXPECT_EQ(body.paragraphs.at(0).runs.at(0).size, std::nullopt);
    }
}

TEST_F(PostBodyReaderTest, ReadsStructureReferencesAndBytes) {
    const struct {
        const char* name;
        std::string html;
        const char16_t* texts;
    } cases[] = {
        {"br alone is the empty paragraph", "<p><br></p><p>a</p>", u"|a"},
        {"br beside text is a line separator", "<p>a<br>b</p><p><br><br></p>",
         u"a\u2028b|\u2028\u2028"},
        {"literal line separator is text", "<p>\u2028</p>", u"\u2028"},
        {"text outside paragraphs", "Hello <b>you</b>", u"Hello you"},
        {"layout whitespace dropped, CR and LF a space", "\n <p>a\r\nb\rc\nd</p>\n\t<p>e</p>\n",
         u"a b c d|e"},
        {"spaces and tabs kept", "<p>  a\t\tb  </p>", u"  a\t\tb  "},
        {"references", "<p>&amp;&lt;&gt;&quot;&apos;&nbsp;&#65;&#x1F525;&#X41;</p>",
         u"&<>\"'\u00a0A\U0001F525A"},
        {"bad references stay literal", "<p>&bogus; &amp &#; &#x; &AMP;</p>",
         u"&bogus; &amp &#; &#x; &AMP;"},
        {"references to nothing", "<p>&#0;&#xD800;&#x110000;&#99999999999;</p>",
         u"\ufffd\ufffd\ufffd\ufffd"},
        {"NUL, surrogate bytes and stray bytes",
         std::string("<p>a\0b\xff"
                     "c\xed\xa0\x80"
                     "d</p>",
                     16),
         u"a\ufffdb\ufffdc\ufffd\ufffd\ufffdd"},
        {"dropped contents",
         "<p>a<script>x</p>y</script><style>z</style><title>t</title><iframe>i</iframe>b</p>",
         u"ab"},
        {"dropped nested elements",
         "<svg><svg>x</svg>y<script></svg></script></svg><object><p>o</p></object>"
         "<template>t</template><p>a</p>",
         u"a"},
        {"other tags ignored, text kept", "<div><h1>Title</h1><ul><li>one</li></ul></div>",
         u"Titleone"},
        {"comments and doctype", "<!DOCTYPE html><!-- <p>x</p> --><p>a<!---->b</p>", u"ab"},
        {"a lone less-than is text", "<p>a < b <3</p>", u"a < b <3"},
        {"paragraph closes the open one", "<p>a<p>b</p>", u"a|b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(read(c.html)).toStdU16String(), std::u16string(c.texts));
    }
}

TEST_F(PostBodyReaderTest, ReadsTheNineDeclarationsAndTheTags) {
    const PostBody body = read(
        "<p style=\"TEXT-ALIGN: Center; Margin-Left: 20.7px\"><span style=\"font-family: "
        "'Helvetica'; font-size: 18px; font-weight: 700; font-style: italic; color: #0f8; "
        "text-decoration: underline line-through; vertical-align: super\">a</span></p>"
        "<p style=\"margin-left: 3000pt; text-align: justify\"><b><i><u><s><sub>b</sub></s></u>"
        "</i></b><span style=\"color: rgba(255, 0, 0, 0.5); font-family: Times New Roman\">c"
        "</span><span style=\"color: rgb(0, 128, 255); font-family: 'times'\">d</span>"
        "<strong style=\"font-weight: normal\">e</strong></p>");
    ASSERT_EQ(body.paragraphs.size(), 2u);
    const auto& first = body.paragraphs[0];
    EXPECT_EQ(first.alignment, PostBodyAlignment::center);
    EXPECT_EQ(first.headIndent, 20);
    ASSERT_EQ(first.runs.size(), 1u);
    const PostBodyRun& a = first.runs[0];
    EXPECT_EQ(a.family, QStringLiteral("Helvetica"));
    EXPECT_EQ(a.size, 18);
    EXPECT_TRUE(a.bold && a.italic && a.underline && a.strikethrough);
    EXPECT_EQ(a.baseline, PostBodyBaseline::super);
    EXPECT_EQ(a.colour, (PostBodyColour{0, 1, 136 / 255.0, 1}));

    const auto& second = body.paragraphs[1];
    EXPECT_EQ(second.alignment, PostBodyAlignment::justify);
    EXPECT_EQ(second.headIndent, PostBodyReader::maximumIndent);
    ASSERT_EQ(second.runs.size(), 4u);
    EXPECT_TRUE(second.runs[0].bold && second.runs[0].italic && second.runs[0].underline &&
                second.runs[0].strikethrough);
    EXPECT_EQ(second.runs[0].baseline, PostBodyBaseline::sub);
    // Times is the body style.
    EXPECT_EQ(second.runs[1].family, std::nullopt);
    EXPECT_EQ(second.runs[1].colour, (PostBodyColour{1, 0, 0, 0.5}));
    EXPECT_EQ(second.runs[2].family, std::nullopt);
    EXPECT_EQ(second.runs[2].colour, (PostBodyColour{0, 128 / 255.0, 1, 1}));
    EXPECT_FALSE(second.runs[3].bold);
}

// Each hostile body reads into a document that holds no image and only web links, within
// the clamped sizes, and the document never asks for a resource while laid out and drawn.
TEST_F(PostBodyReaderTest, HostileBodiesLoadNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("private.png"));
    QImage pixel(4, 4, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(png));

    // The counter sees what the toolkit's own import would load.
    {
        CountingDocument control;
        control.setHtml(QStringLiteral("<p><img src=\"file://%1\"></p>").arg(png));
        layOutAndDraw(control);
        ASSERT_GT(control.loads, 0);
    }

    for (const auto& hostile : testing::hostileBodies(png.toStdString())) {
        SCOPED_TRACE(hostile.kind);
        const PostBody body = read(hostile.html);
        for (const auto& paragraph : body.paragraphs) {
            EXPECT_GE(paragraph.headIndent, 0);
            EXPECT_LE(paragraph.headIndent, PostBodyReader::maximumIndent);
            for (const auto& run : paragraph.runs) {
                if (run.size) {
                    EXPECT_GE(*run.size, PostBodyReader::minimumSize);
                    EXPECT_LE(*run.size, PostBodyReader::maximumSize);
                }
                if (run.link) {
                    EXPECT_TRUE(webURL(run.link->toStdString()));
                }
                EXPECT_FALSE(run.text.contains(QChar(0)));
                EXPECT_FALSE(run.text.contains(QStringLiteral("evil")));
            }
        }

        CountingDocument document;
        rich::fill(document, body);
        layOutAndDraw(document);
        EXPECT_EQ(document.loads, 0);
        EXPECT_TRUE(document.allFormats().size() > 0);
        for (const QTextFormat& format : document.allFormats()) {
            EXPECT_FALSE(format.isImageFormat());
            if (format.isCharFormat() && format.toCharFormat().isAnchor()) {
                const QString href = format.toCharFormat().anchorHref();
                EXPECT_TRUE(href.startsWith(QStringLiteral("http"), Qt::CaseInsensitive))
                    << href.toStdString();
            }
        }
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            EXPECT_FALSE(block.text().contains(QChar::ObjectReplacementCharacter));
        }
    }
}

TEST_F(PostBodyReaderTest, HostileBodiesReadAsExpected) {
    const auto hostile = testing::hostileBodies("/nonexistent.png");
    const auto find = [&](std::string_view kind) {
        for (const auto& body : hostile) {
            if (body.kind == kind) {
                return read(body.html);
            }
        }
        ADD_FAILURE() << "no hostile body " << kind;
        return PostBody{};
    };
    EXPECT_EQ(find("size: 3 MiB body"), PostBody{});
    const PostBody nested = find("size: nested spans");
    ASSERT_EQ(nested.paragraphs.size(), 1u);
    EXPECT_EQ(nested.paragraphs[0].text(), QStringLiteral("deep"));
    EXPECT_EQ(nested.paragraphs[0].runs[0].size, 20);
    EXPECT_EQ(texts(find("active content: script")), QStringLiteral("a|b"));
    EXPECT_EQ(texts(find("other elements")), QStringLiteral("kept"));
    for (const char* kind :
         {"links: javascript", "links: file", "links: quorvane", "links: entity-hidden scheme"}) {
        SCOPED_TRACE(kind);
        const PostBody body = find(kind);
        EXPECT_EQ(body.paragraphs.at(0).runs.at(0).link, std::nullopt);
        EXPECT_EQ(body.paragraphs.at(0).text(), QStringLiteral("a"));
    }
    EXPECT_TRUE(find("links: file").paragraphs[0].runs[0].bold);
}

// writer(reader(writer(d))) == writer(d) for seeded random documents, read both into the model
// and into a document; and the document keeps every attribute the model had.
TEST_F(PostBodyReaderTest, RandomDocumentsRoundTrip) {
    std::mt19937 random(60201);
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        const PostBody sample = testing::randomPostBody(random);
        QTextDocument document;
        rich::fill(document, sample);
        const QString written = rich::html(document);
        ASSERT_EQ(written, PostBodyWriter::write(sample));
        ASSERT_EQ(PostBodyWriter::write(PostBodyReader::read(written)), written)
            << written.toStdString();
        ASSERT_EQ(rich::html(*rich::document(written)), written) << written.toStdString();
    }
}

TEST_F(PostBodyReaderTest, CardTextKeepsLookButNotLayout) {
    const PostBody card = rich::cardText(QStringLiteral(
        "<p style=\"text-align: center; margin-left: 12px\"><span style=\"font-family: "
        "'Helvetica'; font-size: 18px; font-weight: bold\">Word</span></p><p><br></p>"
        "<p>x<span style=\"vertical-align: super; color: #ff0000; text-decoration: underline "
        "line-through; font-style: italic\">2</span><a href=\"https://a.example\">l</a></p>"));
    ASSERT_EQ(card.paragraphs.size(), 1u);
    const PostBodyParagraph& line = card.paragraphs[0];
    EXPECT_EQ(line.alignment, PostBodyAlignment::natural);
    EXPECT_EQ(line.headIndent, 0);
    EXPECT_EQ(line.text(), QStringLiteral("Word\u2028\u2028x2l"));
    ASSERT_GE(line.runs.size(), 4u);
    EXPECT_EQ(line.runs[0].text, QStringLiteral("Word"));
    EXPECT_EQ(line.runs[0].size, 18);
    EXPECT_TRUE(line.runs[0].bold);
    EXPECT_EQ(line.runs[0].family, std::nullopt);
    for (const auto& run : line.runs) {
        EXPECT_EQ(run.baseline, PostBodyBaseline::none);
    }
    const PostBodyRun& two = line.runs[line.runs.size() - 2];
    EXPECT_EQ(two.text, QStringLiteral("2"));
    EXPECT_TRUE(two.italic && two.underline && two.strikethrough && two.colour);
    EXPECT_EQ(line.runs.back().link, QStringLiteral("https://a.example"));

    EXPECT_EQ(rich::cardText(QString()), PostBody{});
    EXPECT_EQ(rich::cardText(QStringLiteral("<p><br></p>")), PostBody{});
}

// A body as the reader shows it, to look at: sizes, colours, indent, alignment and breaks.
TEST_F(PostBodyReaderTest, DrawsABody) {
    auto document = rich::document(QStringLiteral(
        "<p><span style=\"font-size: 22px; font-weight: bold\">A title in 22</span></p>"
        "<p>Plain body text, then <span style=\"font-style: italic\">italic</span>, "
        "<span style=\"color: #c0392b\">red</span>, <span style=\"color: rgba(0, 0, 255, "
        "0.400)\">faint blue</span>, <span style=\"text-decoration: underline\">under</span>"
        "<span style=\"vertical-align: super\">2</span> and H<span style=\"vertical-align: "
        "sub\">2</span>O.<br>A line break, then a link: <a href=\"https://a.example\">here</a>"
        "</p><p><br></p><p style=\"text-align: center\">Centred</p><p style=\"margin-left: "
        "40px\">Indented by 40, with a <span style=\"font-family: 'DejaVu Sans Mono'; "
        "font-size: 13.5px\">mono 13.5</span> run.</p><p style=\"text-align: right\">Right "
        "<img src=\"/dev/zero\">&amp; done</p>"));
    document->setTextWidth(460);
    QImage image(480, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(10, 10);
        document->drawContents(&painter);
    }
    EXPECT_FALSE(testing::saveArtifact(image, QStringLiteral("profiles-post-body")).isEmpty());
}

}  // namespace
}  // namespace lexmoor::app::screens
