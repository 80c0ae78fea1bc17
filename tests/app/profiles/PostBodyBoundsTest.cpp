#include <gtest/gtest.h>

#include <QTextBoundaryFinder>
#include <algorithm>

#include "app/QtTestApplication.h"
#include "app/profiles/PostBodySamples.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostBodyReader.h"

namespace lexmoor::app::screens {
namespace {

using Bounds = PostBodyBounds;
using Cut = PostBodyBounds::Cut;

const QString kEllipsis = QStringLiteral("\u2026");

// What a body asks of layout, measured apart from the bounds' own walk: hard lines, characters
// weighted by size, and the longest stretch without a line-break opportunity (white space at
// its end not counted).
struct Demand {
    qsizetype lines = 0;
    double characters = 0;
    qsizetype unbreakable = 0;
};

Demand demandOf(const PostBody& body) {
    Demand demand;
    for (std::size_t p = 0; p < body.paragraphs.size(); ++p) {
        demand.lines += p > 0 ? 1 : 0;
        for (const auto& run : body.paragraphs[p].runs) {
            const double size = run.size.value_or(Bounds::referenceSize);
            demand.characters +=
                static_cast<double>(run.text.size()) * std::max(1.0, size / Bounds::referenceSize);
            for (const QChar c : run.text) {
                demand.lines += c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
            }
        }
        const QString text = body.paragraphs[p].text();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        qsizetype start = 0;
        while (start < text.size()) {
            finder.setPosition(start);
            qsizetype stop = finder.toNextBoundary();
            stop = stop > start ? stop : text.size();
            qsizetype visible = stop;
            while (visible > start && text[visible - 1].isSpace()) {
                --visible;
            }
            demand.unbreakable = std::max(demand.unbreakable, visible - start);
            start = stop;
        }
    }
    return demand;
}

QString allText(const PostBody& body) {
    QString text;
    for (const auto& paragraph : body.paragraphs) {
        text += paragraph.text();
    }
    return text;
}

PostBody oneRun(const QString& text, std::optional<double> size = std::nullopt) {
    PostBodyRun run;
    run.text = text;
    run.size = size;
    PostBody body;
    body.paragraphs.emplace_back().append(std::move(run));
    return body;
}

class PostBodyBoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::qtTestApplication(); }
};

// Each body that froze the screen comes out within every bound, not empty, and cut visibly.
TEST_F(PostBodyBoundsTest, HostileBodiesComeOutWithinTheBoundsAndVisiblyCut) {
    for (const auto& hostile : testing::layoutHostileBodies()) {
        SCOPED_TRACE(hostile.kind);
        const PostBody read = PostBodyReader::read(hostile.html);
        ASSERT_FALSE(read.isEmpty()) << "the reader reads it";
        const Bounds::Result bounded = Bounds::bounded(read);
        EXPECT_NE(bounded.cut, Cut::none);
        const Demand demand = demandOf(bounded.body);
        EXPECT_LE(demand.lines, Bounds::maximumLines);
        // The last ellipsis is the one character past the budget, in the size it follows.
        EXPECT_LE(demand.characters,
                  Bounds::maximumCharacters + PostBodyReader::maximumSize / Bounds::referenceSize);
        // An ellipsis joins the word it ends.
        EXPECT_LE(demand.unbreakable, Bounds::maximumUnbreakable + 1);
        EXPECT_TRUE(allText(bounded.body).contains(kEllipsis));
        EXPECT_EQ(Bounds::bounded(bounded.body).body, bounded.body) << "a second pass cuts nothing";
    }
}

// At each bound a body is kept whole; one step past it, it is cut there with an ellipsis.
TEST_F(PostBodyBoundsTest, EachBoundKeepsItsLimitAndCutsOnePast) {
    const auto lines = [](qsizetype count) {
        return oneRun(QString(count, QChar::LineSeparator) + QStringLiteral("end"));
    };
    const auto word = [](qsizetype length) {
        return oneRun(QString(length, u'w') + QStringLiteral(" next"));
    };
    const auto characters = [](qsizetype count, std::optional<double> size) {
        QString text;
        for (qsizetype i = 0; i < count; ++i) {
            text += i % 5 == 4 ? u' ' : u'c';
        }
        return oneRun(text, size);
    };
    const qsizetype at512 = Bounds::maximumCharacters * 16 / 512;
    struct Case {
        const char* name;
        PostBody atLimit;
        PostBody pastLimit;
        Cut cut;
        QString pastText;
    };
    const Case cases[] = {
        {"lines", lines(Bounds::maximumLines), lines(Bounds::maximumLines + 1), Cut::lines,
         QString(Bounds::maximumLines, QChar::LineSeparator) + kEllipsis},
        {"word", word(Bounds::maximumUnbreakable), word(Bounds::maximumUnbreakable + 1), Cut::word,
         QString(Bounds::maximumUnbreakable, u'w') + kEllipsis + QStringLiteral(" next")},
        {"characters", characters(Bounds::maximumCharacters, std::nullopt),
         characters(Bounds::maximumCharacters + 1, std::nullopt), Cut::characters,
         characters(Bounds::maximumCharacters, std::nullopt).paragraphs[0].text() + kEllipsis},
        {"characters at 512", characters(at512, 512), characters(at512 + 1, 512), Cut::characters,
         characters(at512, 512).paragraphs[0].text() + kEllipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds::Result kept = Bounds::bounded(c.atLimit);
        EXPECT_EQ(kept.cut, Cut::none);
        EXPECT_EQ(kept.body, c.atLimit);
        const Bounds::Result cut = Bounds::bounded(c.pastLimit);
        EXPECT_EQ(cut.cut, c.cut);
        ASSERT_EQ(cut.body.paragraphs.size(), 1u);
        EXPECT_EQ(cut.body.paragraphs[0].text(), c.pastText);
    }

    // Paragraph breaks count as lines too: the paragraph past the limit is left out.
    PostBody paragraphs;
    for (qsizetype i = 0; i < Bounds::maximumLines + 2; ++i) {
        paragraphs.paragraphs.push_back(oneRun(QStringLiteral("p")).paragraphs[0]);
    }
    const Bounds::Result cut = Bounds::bounded(paragraphs);
    EXPECT_EQ(cut.cut, Cut::lines);
    ASSERT_EQ(cut.body.paragraphs.size(), static_cast<std::size_t>(Bounds::maximumLines + 1));
    EXPECT_EQ(cut.body.paragraphs.back().text(), QStringLiteral("p") + kEllipsis);
}

// A cut never splits a character, and the ellipsis looks like the text it ends but links to
// nothing.
TEST_F(PostBodyBoundsTest, ACutKeepsWholeCharactersAndTheLookButNoLink) {
    PostBodyRun linked;
    // A letter outside the first plane (two code units, no break between two of them), after
    // one code unit, so that the limit falls inside a pair.
    linked.text =
        QStringLiteral("x") +
        QString(Bounds::maximumUnbreakable / 2, u'x').replace(u'x', QStringLiteral("\U0001D400"));
    linked.bold = true;
    linked.link = QStringLiteral("https://example.com");
    PostBody body;
    body.paragraphs.emplace_back().append(linked);
    const Bounds::Result cut = Bounds::bounded(body);
    EXPECT_EQ(cut.cut, Cut::word);
    const auto& runs = cut.body.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text.size(), Bounds::maximumUnbreakable - 1);
    EXPECT_TRUE(runs[0].text.back().isLowSurrogate());
    EXPECT_EQ(runs[1].text, kEllipsis);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].link, std::nullopt);

    EXPECT_EQ(Bounds::bounded(QString(Bounds::maximumUnbreakable + 7, u'z')),
              QString(Bounds::maximumUnbreakable, u'z') + kEllipsis);
    EXPECT_EQ(Bounds::bounded(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(Bounds::bounded(PostBody{}).body, PostBody{});
}

}  // namespace
}  // namespace lexmoor::app::screens
