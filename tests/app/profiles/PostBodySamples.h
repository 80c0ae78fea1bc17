#pragma once

#include <QString>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "screens/profiles/PostBody.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostBodyReader.h"

// Seeded random bodies holding every attribute the fragment carries, and the hostile bodies
// the reader must survive: shared by the reader's tests and the mutation test.
namespace lexmoor::testing {

inline app::screens::PostBody randomPostBody(std::mt19937& random) {
    using namespace app::screens;
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    static const QString pieces[] = {
        QStringLiteral("word"),   QStringLiteral(" "),         QStringLiteral("   "),
        QStringLiteral("\t"),     QStringLiteral("\u2028"),    QStringLiteral("\U0001F525"),
        QStringLiteral("&amp;"),  QStringLiteral("<b>"),       QStringLiteral("\"q\""),
        QStringLiteral("it's"),   QStringLiteral("caf\u00e9"), QStringLiteral("&#65;"),
        QStringLiteral("\u00a0"), QStringLiteral("one,two"),   QStringLiteral("\u05e9\u05dc"),
    };
    static const QString families[] = {QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("O'Brien Sans"),
                                       QStringLiteral("Noto Serif; x")};
    static const double sizes[] = {9, 12, 13.5, 14, 18, 36.5, 512};
    static const QString links[] = {
        QStringLiteral("https://a.example/p?q=1&r=2"), QStringLiteral("HTTP://b.example:8080/"),
        QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd")};
    PostBody body;
    const int paragraphs = 1 + pick(5);
    for (int p = 0; p < paragraphs; ++p) {
        PostBodyParagraph paragraph;
        paragraph.alignment = static_cast<PostBodyAlignment>(pick(4));
        // An indent below one point is written as "0px", which reads back as no indent: the
        // fragment's form loses it, so samples start at one.
        paragraph.headIndent = pick(3) == 0 ? 0 : 1 + pick(200) + (pick(2) ? 0.7 : 0);
        const int runs = pick(5);  // 0 gives an empty paragraph
        for (int r = 0; r < runs; ++r) {
            PostBodyRun run;
            const int length = 1 + pick(4);
            for (int i = 0; i < length; ++i) {
                run.text += pieces[pick(std::size(pieces))];
            }
            if (pick(2)) {
                run.family = families[pick(std::size(families))];
            }
            if (pick(2)) {
                run.size = sizes[pick(std::size(sizes))];
            }
            run.bold = pick(2);
            run.italic = pick(2);
            if (pick(2)) {
                run.colour = PostBodyColour{pick(256) / 255.0, pick(256) / 255.0, pick(256) / 255.0,
                                            pick(2) ? 1.0 : pick(256) / 255.0};
            }
            run.underline = pick(2);
            run.strikethrough = pick(2);
            run.baseline = static_cast<PostBodyBaseline>(pick(3) - 1);
            if (pick(3) == 0) {
                run.link = links[pick(std::size(links))];
            }
            paragraph.append(std::move(run));
        }
        body.paragraphs.push_back(std::move(paragraph));
    }
    return body;
}

struct HostileBody {
    const char* kind;
    std::string html;
};

// `localPNG` is the path of a real PNG file the body must never load.
inline std::vector<HostileBody> hostileBodies(const std::string& localPNG) {
    std::string nested = "<span style=\"font-size: 20px\">";
    for (int i = 1; i < 100000; ++i) {
        nested += "<span>";
    }
    nested += "deep";
    for (int i = 0; i < 100000; ++i) {
        nested += "</span>";
    }
    return {
        {"image: file PNG", "<p>a<img src=\"file://" + localPNG + "\">b</p>"},
        {"image: relative path", "<p>a<img src=\"" + localPNG + "\"></p>"},
        {"image: /dev/zero", "<p>a<img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></p>"},
        {"image: data URL",
         "<p>a<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAAD"
         "UlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\"></p>"},
        {"styling: stylesheet link",
         "<link rel=stylesheet href=\"file:///dev/zero\"><style>p { color: red; "
         "background-image: url(file://" +
             localPNG + ") }</style><p>a</p>"},
        {"styling: background image",
         "<p style=\"background-image: url(file://" + localPNG +
             ")\"><span style=\"background: url(/dev/zero); color: #00f\">a</span></p>"},
        {"active content: script",
         "<p>a</p><script>document.write('<p>evil</p>'); if (a<b) {}</script><p>b</p>"},
        {"links: javascript", "<p><a href=\"javascript:alert(1)\">a</a></p>"},
        {"links: file", "<p><a href=\"file:///etc/passwd\"><b>a</b></a></p>"},
        {"links: quorvane", "<p><a href=\"quorvane://account/delete\">a</a></p>"},
        {"links: entity-hidden scheme", "<p><a href=\"java&#115;cript:alert(1)\">a</a></p>"},
        {"size: nested spans", nested},
        {"size: 3 MiB body", "<p>" + std::string(3 * 1024 * 1024, 'a') + "</p>"},
        {"bad values: sizes",
         "<p><span style=\"font-size: 1e9px\">a</span><span style=\"font-size: -3px\">b</span>"
         "<span style=\"font-size: NaNpx\">c</span><span style=\"font-size: infpt\">d</span>"
         "</p><p style=\"margin-left: 1e308px\">e</p><p style=\"margin-left: -5px\">f</p>"},
        {"bad values: entities",
         "<p>&bogus; &amp &#; &#x; &#xD800; &#0; &#99999999999; &#x110000;</p>"},
        {"bad values: NUL and bytes", std::string("<p>a\0b\xff\xed\xa0\x80"
                                                  "c</p>",
                                                  15)},
        {"other elements",
         "<object data=\"file:///dev/zero\"><p>o</p></object><svg><image href=\"/dev/zero\"/>"
         "<svg></svg><p>s</p></svg><template><p>t</p></template><iframe src=\"/dev/zero\">"
         "<p>i</p></iframe><title>x</title><embed src=\"/dev/zero\"><div>kept</div>"},
        {"unclosed", "<p><span style=\"color: #f00\">a<script>b"},
        {"cut tag", "<p>a</p><span style=\"color: #f00"},
    };
}

// Bodies within the reader's limits whose layout, laid out whole, would freeze the screen:
// documents some 2^23 pixels tall, and paragraphs with no line-break opportunity, whose layout
// costs the square of their length. Each is at most the reader's size limit.
inline std::vector<HostileBody> layoutHostileBodies() {
    using app::screens::PostBodyBounds;
    constexpr std::size_t limit = app::screens::PostBodyReader::maximumBytes;
    const auto repeated = [](std::string_view piece, std::size_t count) {
        std::string result;
        result.reserve(piece.size() * count);
        for (std::size_t i = 0; i < count; ++i) {
            result += piece;
        }
        return result;
    };
    const auto paragraph = [&](char filler) {
        return "<p>" + std::string(limit - 7, filler) + "</p>";
    };
    return {
        {"tall: 15,000 breaks at 512 px",
         "<p><span style=\"font-size:512px\">" + repeated("<br>", 15000) + "</span></p>"},
        {"tall: 180,000 breaks at 40 px",
         "<p><span style=\"font-size:40px\">" + repeated("<br>", 180000) + "</span></p>"},
        {"tall: 600,000 line and paragraph separators",
         "<p>" + repeated("\u2028\u2029", 300000) + "</p>"},
        {"tall: 512 px text breaking everywhere",
         "<p><span style=\"font-size:512px\">" + repeated("a ", (limit - 60) / 2) + "</span></p>"},
        {"wide: a", paragraph('a')},
        {"wide: NUL", paragraph('\0')},
        // Each becomes U+FFFD, three bytes once the text has passed through a QString: a third
        // of the limit reads the same either way.
        {"wide: invalid bytes", "<p>" + std::string((limit - 7) / 3, '\xff') + "</p>"},
        {"wide: <", paragraph('<')},
        {"wide: words one past the limit",
         "<p>" +
             repeated(std::string(PostBodyBounds::maximumUnbreakable + 1, 'w') + " ",
                      (limit - 7) / (PostBodyBounds::maximumUnbreakable + 2)) +
             "</p>"},
        {"wide: spaces", "<p>a" + std::string(limit - 9, ' ') + "b</p>"},
    };
}

}  // namespace lexmoor::testing
