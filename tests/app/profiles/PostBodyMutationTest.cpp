#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/profiles/PostBodySamples.h"
#include "community/WebURL.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostBodyWriter.h"
#include "screens/profiles/PostWords.h"

// Mutated bodies (bytes flipped, cut, repeated; tags, attributes and references spliced in),
// from a fixed seed, through the reader and the round trip: each gives a body within the
// reader's limits whose fragment reads back to itself. Qt Core only; the sanitizer builds run
// it too.
namespace lexmoor::app::screens {
namespace {

const char* const splices[] = {
    "<p>",
    "</p>",
    "<br>",
    "<span style=\"",
    "</span>",
    "<a href=\"https://x.example\">",
    "<a href=\"javascript:x\">",
    "</a>",
    "<b>",
    "</b>",
    "<sup>",
    "<script>",
    "</script>",
    "<svg>",
    "</svg>",
    "<!--",
    "-->",
    "<img src=/dev/zero>",
    "\"",
    "'",
    "=",
    ";",
    ":",
    ">",
    "<",
    "&",
    "&amp;",
    "&#",
    "&#x",
    "&#xD800;",
    "&#0;",
    "&nbsp;",
    "font-size: ",
    "1e9px",
    "-3pt",
    "NaNpx",
    "color: rgba(",
    "#fff",
    "margin-left: ",
    "text-align: center",
    "font-family: 'times",
    "vertical-align: sub",
    "\xff",
    "\xed\xa0\x80",
    "" /* a NUL byte */,
    "\r\n",
    "\u2028",
    "\U0001F525",
};

std::string mutated(std::string body, std::mt19937& random) {
    const auto below = [&](std::size_t n) {
        return n == 0 ? std::size_t{0}
                      : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int steps = 1 + static_cast<int>(below(4));
    for (int step = 0; step < steps; ++step) {
        switch (below(5)) {
            case 0:  // flip a byte
                if (!body.empty()) {
                    body[below(body.size())] ^= static_cast<char>(1 + below(255));
                }
                break;
            case 1:  // cut
                body.resize(below(body.size() + 1));
                break;
            case 2: {  // repeat a slice
                const std::size_t from = below(body.size() + 1);
                const std::size_t length = std::min<std::size_t>(below(64), body.size() - from);
                const std::string slice = body.substr(from, length);
                for (std::size_t times = below(4); times > 0; --times) {
                    body.insert(from, slice);
                }
                break;
            }
            default: {  // splice markup
                std::string piece = splices[below(std::size(splices))];
                if (piece.empty()) {  // the NUL entry
                    piece.assign(1, '\0');
                }
                body.insert(below(body.size() + 1), piece);
                break;
            }
        }
    }
    return body;
}

void expectWithinLimits(const PostBody& body) {
    for (const auto& paragraph : body.paragraphs) {
        ASSERT_GE(paragraph.headIndent, 0);
        ASSERT_LE(paragraph.headIndent, PostBodyReader::maximumIndent);
        for (const auto& run : paragraph.runs) {
            if (run.size) {
                ASSERT_GE(*run.size, PostBodyReader::minimumSize);
                ASSERT_LE(*run.size, PostBodyReader::maximumSize);
            }
            if (run.link) {
                ASSERT_TRUE(webURL(run.link->toStdString()));
            }
            ASSERT_FALSE(run.text.contains(QChar(0)));
            ASSERT_FALSE(run.text.contains(u'\r') || run.text.contains(u'\n'));
            // Halves of a surrogate pair never stand alone.
            for (qsizetype i = 0; i < run.text.size(); ++i) {
                if (run.text[i].isHighSurrogate()) {
                    ASSERT_TRUE(i + 1 < run.text.size() && run.text[i + 1].isLowSurrogate());
                    ++i;
                } else {
                    ASSERT_FALSE(run.text[i].isLowSurrogate());
                }
            }
        }
    }
}

TEST(PostBodyMutationTest, MutatedBodiesStayWithinLimitsAndRoundTrip) {
    std::mt19937 random(57204);
    std::vector<std::string> seeds;
    for (auto& hostile : testing::hostileBodies("/tmp/absent.png")) {
        seeds.push_back(std::move(hostile.html));
    }
    const std::size_t hostileCount = seeds.size();
    for (int i = 0; i < 40; ++i) {
        const QByteArray written = PostBodyWriter::write(testing::randomPostBody(random)).toUtf8();
        seeds.emplace_back(written.constData(), written.size());
    }
    constexpr int rounds = 4000;
    for (int round = 0; round < rounds; ++round) {
        std::size_t index = std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(random);
        // The two bodies of a megabyte and more are mutated now and then, not every round.
        if (seeds[index].size() > 100000 && round % 50 != 0) {
            index = hostileCount + round % (seeds.size() - hostileCount);
        }
        const std::string body = mutated(seeds[index], random);
        SCOPED_TRACE(::testing::Message() << "round " << round << " from seed " << index);

        const PostBody read = PostBodyReader::read(body);
        expectWithinLimits(read);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        const QString written = PostBodyWriter::write(read);
        ASSERT_EQ(PostBodyWriter::write(PostBodyReader::read(written)), written)
            << "body: " << ::testing::PrintToString(body);
        (void)PostWords::preview(written, 3);
    }
}

}  // namespace
}  // namespace lexmoor::app::screens
