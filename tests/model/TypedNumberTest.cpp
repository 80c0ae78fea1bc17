#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "model/LocaleNumber.h"
#include "model/TypedNumber.h"

namespace lexmoor {
namespace {

using text::TypedNumberState;

const char* typedStateName(TypedNumberState state) {
    switch (state) {
        case TypedNumberState::empty:
            return "empty";
        case TypedNumberState::complete:
            return "complete";
        case TypedNumberState::unfinished:
            return "unfinished";
        case TypedNumberState::unreadable:
            return "unreadable";
    }
    return "?";
}

// Typed and pasted counts, in a locale grouping with "," and one grouping with "." (so "."
// separates thousands there, as "1.234" in German).
TEST(TypedCountKept, TypedAndPastedCountsReadAsTheirDigits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* typed;
        const char* locale;
        TypedNumberState state;
        std::int64_t value;
    };
    const Case cases[] = {
        {"12000", ",", TypedNumberState::complete, 12000},
        {"12,000", ",", TypedNumberState::complete, 12000},
        {"12 000", ",", TypedNumberState::complete, 12000},
        // As word processors copy them: no-break and narrow no-break spaces.
        {"12\u00a0000", ",", TypedNumberState::complete, 12000},
        {"1\u202f234\u202f567", ",", TypedNumberState::complete, 1234567},
        {"1,000,000", ",", TypedNumberState::complete, 1000000},
        {"1,00,000", ",", TypedNumberState::complete, 100000},
        {"1.234", ".", TypedNumberState::complete, 1234},
        {"1,234", ".", TypedNumberState::complete, 1234},
        {"12\u2019000", "\u2019", TypedNumberState::complete, 12000},
        {" \t80000\u3000", ",", TypedNumberState::complete, 80000},
        {"+250", ",", TypedNumberState::complete, 250},
        // A word count is 0 or more: a minus is refused at once.
        {"-5", ",", TypedNumberState::unreadable, 0},
        {"-1,500", ",", TypedNumberState::unreadable, 0},
        {"0", ",", TypedNumberState::complete, 0},
        {"9223372036854775807", ",", TypedNumberState::complete, kMax},
        {"-9,223,372,036,854,775,808", ",", TypedNumberState::unreadable, 0},
        {"", ",", TypedNumberState::empty, 0},
        {" \t ", ",", TypedNumberState::empty, 0},
        {"+", ",", TypedNumberState::unfinished, 0},
        {"-", ",", TypedNumberState::unreadable, 0},
        {"12,", ",", TypedNumberState::unfinished, 0},
        {"12,0", ",", TypedNumberState::unfinished, 0},
        {"1,000,00", ",", TypedNumberState::unfinished, 0},
        {"85x000", ",", TypedNumberState::unreadable, 0},
        {"1x500", ",", TypedNumberState::unreadable, 0},
        {"7x50", ",", TypedNumberState::unreadable, 0},
        {"five hundred", ",", TypedNumberState::unreadable, 0},
        {"1.5e3", ",", TypedNumberState::unreadable, 0},
        {"1.234", ",", TypedNumberState::unreadable, 0},
        // Could still become "12.500".
        {"12.5", ".", TypedNumberState::unfinished, 0},
        {"1,2345", ",", TypedNumberState::unreadable, 0},
        {"1234,567", ",", TypedNumberState::unreadable, 0},
        {",000", ",", TypedNumberState::unreadable, 0},
        {"1,000 000", ",", TypedNumberState::unreadable, 0},
        {"12,000a", ",", TypedNumberState::unreadable, 0},
        {"+-5", ",", TypedNumberState::unreadable, 0},
        {"+ 5", ",", TypedNumberState::unreadable, 0},
        {"9223372036854775808", ",", TypedNumberState::unreadable, 0},
        {"\xff\xfe", ",", TypedNumberState::unreadable, 0},
        {"\xc0\xb1", ",", TypedNumberState::unreadable, 0},
        {"\xd9\xa1\xd9\xa2", ",", TypedNumberState::unreadable, 0},
        {"7\n", ",", TypedNumberState::unreadable, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.typed) + " in a locale grouping with " + row.locale);
        const text::TypedCount read = text::readTypedCount(row.typed, row.locale);
        EXPECT_STREQ(typedStateName(read.state), typedStateName(row.state));
        EXPECT_EQ(read.value, row.value);
    }
}

// The lowest count a reading takes: 0 unless told, so no minus; a reading told a lower one takes
// signed counts down to it, and one told a higher one refuses the counts below.
TEST(TypedCountKept, CountsBelowTheLowestAreRefused) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* typed;
        std::int64_t lowest;
        TypedNumberState state;
        std::int64_t value;
    };
    const Case cases[] = {
        {"-0", 0, TypedNumberState::unreadable, 0},
        {" -12,0", 0, TypedNumberState::unreadable, 0},
        {"-abc", 0, TypedNumberState::unreadable, 0},
        {"+0", 0, TypedNumberState::complete, 0},
        {"+", 0, TypedNumberState::unfinished, 0},
        {"-50", kMin, TypedNumberState::complete, -50},
        {"-1,500", kMin, TypedNumberState::complete, -1500},
        {"-9,223,372,036,854,775,808", kMin, TypedNumberState::complete, kMin},
        {"-", kMin, TypedNumberState::unfinished, 0},
        {"-12,0", kMin, TypedNumberState::unfinished, 0},
        {"-51", -50, TypedNumberState::unreadable, 0},
        {"-50", -50, TypedNumberState::complete, -50},
        {"9", 10, TypedNumberState::unreadable, 0},
        {"10", 10, TypedNumberState::complete, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.typed) + " from " + std::to_string(row.lowest));
        const text::TypedCount read = text::readTypedCount(row.typed, ",", row.lowest);
        EXPECT_STREQ(typedStateName(read.state), typedStateName(row.state));
        EXPECT_EQ(read.value, row.value);
    }
}

// A number with fractions keeps its point, and the grammar after it, as typed; only the
// grouping of the digits before it goes.
TEST(TypedCountKept, GroupingBeforeAPointIsTakenOut) {
    struct Case {
        const char* typed;
        const char* locale;
        TypedNumberState state;
        const char* text;
    };
    const Case cases[] = {
        {"12,000.5", ",", TypedNumberState::complete, "12000.5"},
        {" 1e3 ", ",", TypedNumberState::complete, "1e3"},
        {"-0x1p3", ",", TypedNumberState::complete, "-0x1p3"},
        {"12.5", ".", TypedNumberState::complete, "12.5"},
        {"7x50", ",", TypedNumberState::complete, "7x50"},
        {"1.000", ".", TypedNumberState::complete, "1.000"},
        {"1 000,5", ",", TypedNumberState::unreadable, ""},
        {"1,00.5", ",", TypedNumberState::unreadable, ""},
        {"12,0", ",", TypedNumberState::unfinished, "120"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        const text::PlainNumberText plain = text::plainNumberText(row.typed, row.locale, true);
        EXPECT_STREQ(typedStateName(plain.state), typedStateName(row.state));
        EXPECT_EQ(plain.text, row.text);
    }
}

// Every number field reads a comma and a full stop as the writer's locale writes them.
TEST(LocaleNumberText, ThePointAndGroupingFollowTheLocale) {
    struct Row {
        const char* typed;
        const char* point;
        const char* group;
        const char* text;
        const char* passedGroup;
    };
    const Row rows[] = {
        {"12,000.5", ".", ",", "12,000.5", ","},             // English: as typed
        {"12.000,5", ",", ".", "12,000.5", ","},             // German: the two trade places
        {"1\u202f000,5", ",", "\u202f", "1\u202f000.5", "\u202f"},  // French: the space groups
        {"7,", ",", ".", "7.", ","},
        {"1\u066b5", "\u066b", "\u066c", "1.5", "\u066c"},       // Arabic decimal separator
    };
    for (const Row& row : rows) {
        const text::LocaleNumberText read = text::numberTextInLocale(row.typed, row.point, row.group);
        EXPECT_EQ(read.text, row.text) << row.typed;
        EXPECT_EQ(read.group, row.passedGroup) << row.typed;
    }
}

TEST(LocaleNumberText, ACommaIsNoCountWhereItIsTheDecimalPoint) {
    EXPECT_EQ(text::readTypedCountInLocale("12,000", ".", ",").count(), 12000);
    EXPECT_EQ(text::readTypedCountInLocale("12.000", ",", ".").count(), 12000);
    EXPECT_EQ(text::readTypedCountInLocale("12,000", ",", ".").state, TypedNumberState::unreadable);
    // A locale whose grouping is a comma keeps reading it as grouping.
    EXPECT_EQ(text::readTypedCountInLocale("12,000", ",", ",").count(), 12000);
}

}  // namespace
}  // namespace lexmoor
