#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DisplayText.h"

namespace lexmoor {
namespace {

TEST(DisplayText, OutsideTextComesOutOnOneCleanBoundedLine) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain text stays", "Username taken.", 300, "Username taken."},
        {"line breaks and tabs become one space", "a\r\n\tb\n\nc", 300, "a b c"},
        {"NUL, ESC and DEL", "a\0b\x1b[31mc\x7f"s, 300, "a b [31mc"},
        {"C1 controls and separators", "a\u0085b\u009bc\u2028d\u2029e", 300, "a b c d e"},
        {"reordering marks are dropped",
         "a\u202Eb\u202Ac\u202Bd\u202Ce\u202Df\u2066g\u2067h\u2068i\u2069j\u200Ek\u200Fl"
         "\u061Cm",
         300, "abcdefghijklm"},
        {"the ends are trimmed", " \n hello \t ", 300, "hello"},
        {"nothing but controls", "\n\r\t\0"s, 300, ""},
        {"bytes that are not UTF-8", "a\xff\xc3(b\xed\xa0\x80", 300,
         "a\uFFFD\uFFFD(b\uFFFD\uFFFD\uFFFD"},
        {"at the limit", "abcde", 5, "abcde"},
        {"past the limit", "abcdef", 5, "abcd\u2026"},
        {"cut before a space", "abc def", 5, "abc\u2026"},
        {"characters, not bytes", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5,
         "\u00e9\u00e9\u00e9\u00e9\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::singleLineForDisplay(c.text, c.limit), c.expected);
    }
    const std::string huge(20 * 1024 * 1024, 'w');
    std::string cut(299, 'w');
    cut.append("\u2026");
    EXPECT_EQ(text::singleLineForDisplay(huge, 300), cut);
}

}  // namespace
}  // namespace lexmoor
