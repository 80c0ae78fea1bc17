#include <gtest/gtest.h>

#include "screens/profiles/PostWords.h"
#include "screens/profiles/RichTextHTML.h"

namespace lexmoor::app::screens {
namespace {

namespace rich = RichTextHTML;

PostBody plainBody(const QString& text) {
    PostBodyRun run;
    run.text = text;
    PostBodyParagraph paragraph;
    paragraph.append(run);
    return PostBody{{paragraph}};
}

TEST(PostWordsTest, CountsClustersSeparatedByWhiteSpace) {
    const struct {
        const char16_t* text;
        qsizetype words;
    } cases[] = {
        {u"", 0},
        {u"   ", 0},
        {u"one", 1},
        {u"one,two", 1},
        {u" one  two\tthree\nfour\u2028five\u00a0six\u3000seven ", 7},
        // A combining mark after a space belongs to the space's cluster; an emoji sequence
        // is one cluster.
        {u"a \u0301b", 2},
        {u"\U0001F469\u200D\U0001F4BB \U0001F525", 2},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PostWords::count(text), c.words);
    }
}

TEST(PostWordsTest, CutsCardTextBeforeTheFirstDroppedWord) {
    const struct {
        const char16_t* text;
        qsizetype limit;
        const char16_t* kept;
        bool cut;
    } cases[] = {
        {u"one two three", 2, u"one two ", true},
        {u"one two", 2, u"one two", false},
        {u"  one two", 2, u"  one two", false},
        {u"one\u2028\u2028two three", 1, u"one\u2028\u2028", true},
        {u"one two three", 0, u"one two three", false},
        {u"one two three", -1, u"one two three", false},
        {u"", 2, u"", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE(text.toStdString() + " / " + std::to_string(c.limit));
        const rich::Cut result = rich::truncate(plainBody(text), c.limit);
        EXPECT_EQ(result.cut, c.cut);
        QString kept;
        for (const auto& paragraph : result.text.paragraphs) {
            kept += paragraph.text();
        }
        EXPECT_EQ(kept.toStdU16String(), std::u16string(c.kept));
    }
}

TEST(PostWordsTest, CutKeepsRunsAndParagraphs) {
    PostBody body;
    PostBodyParagraph first;
    PostBodyRun bold;
    bold.text = QStringLiteral("one ");
    bold.bold = true;
    first.append(bold);
    PostBodyRun plain;
    plain.text = QStringLiteral("two");
    first.append(plain);
    body.paragraphs.push_back(first);
    PostBodyParagraph second;
    plain.text = QStringLiteral("three four");
    second.append(plain);
    body.paragraphs.push_back(second);

    const rich::Cut two = rich::truncate(body, 2);
    EXPECT_TRUE(two.cut);
    ASSERT_EQ(two.text.paragraphs.size(), 2u);
    EXPECT_EQ(two.text.paragraphs[0], first);
    EXPECT_TRUE(two.text.paragraphs[1].isEmpty());

    const rich::Cut three = rich::truncate(body, 3);
    ASSERT_EQ(three.text.paragraphs.size(), 2u);
    EXPECT_EQ(three.text.paragraphs[1].text(), QStringLiteral("three "));
    EXPECT_FALSE(rich::truncate(body, 4).cut);
}

TEST(PostWordsTest, PlainPreviewTrimsBeforeTheEllipsis) {
    const struct {
        const char16_t* text;
        qsizetype limit;
        const char16_t* preview;
    } cases[] = {
        {u"one two three", 2, u"one two\u2026"},
        {u"one two\n\nthree", 2, u"one two\u2026"},
        {u"  one two  three", 2, u"one two\u2026"},
        {u"one two", 2, u"one two"},
        {u"one two\n", 2, u"one two\n"},
        {u"", 2, u""},
        {u"word", 0, u"\u2026"},
        {u"   ", 0, u"   "},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE(text.toStdString() + " / " + std::to_string(c.limit));
        EXPECT_EQ(rich::preview(text, c.limit).toStdU16String(), std::u16string(c.preview));
    }
}

}  // namespace
}  // namespace lexmoor::app::screens
