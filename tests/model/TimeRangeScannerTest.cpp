#include "model/TimeRangeScanner.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <variant>

#include "model/Json.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

using Ranges = std::vector<TimeRange>;
// The decoded ranges, or the message of the error the decode threw.
using Outcome = std::variant<Ranges, std::string>;

// The strict layer alone: the JSON document, then the per-type coders.
Outcome strictOutcome(std::string_view text) {
    try {
        return json::decode<Ranges>(json::parse(text), json::kStoreOptions);
    } catch (const LexmoorError& error) {
        return std::string(error.what());
    }
}

// What every caller gets: the scanner first, the strict layer when it gives up.
Outcome decodedOutcome(std::string_view text) {
    try {
        return json::decodeText<Ranges>(text, json::kStoreOptions);
    } catch (const LexmoorError& error) {
        return std::string(error.what());
    }
}

std::uint64_t bits(Date date) {
    return std::bit_cast<std::uint64_t>(date.secondsSince1970());
}

// Equal to the last bit (so -0.0 and 0.0 differ), in the same order.
void expectSameBits(const Ranges& actual, const Ranges& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bits(actual[i].start), bits(expected[i].start));
        EXPECT_EQ(bits(actual[i].end), bits(expected[i].end));
    }
}

void expectSameOutcome(const Outcome& actual, const Outcome& expected) {
    ASSERT_EQ(actual.index(), expected.index());
    if (const auto* message = std::get_if<std::string>(&expected)) {
        EXPECT_EQ(std::get<std::string>(actual), *message);
    } else {
        expectSameBits(std::get<Ranges>(actual), std::get<Ranges>(expected));
    }
}

struct Case {
    std::string text;
    bool scanned;  // whether the scanner answers itself rather than giving up
};

TEST(TimeRangeScanner, AgreesWithTheStrictLayerOrGivesUp) {
    using namespace std::string_literals;
    const Case cases[] = {
        // The plain shapes, read by the scanner.
        {"[]", true},
        {" \t[ \r\n] \n", true},
        {R"([{"end":1623827278.32,"start":1623826560.0},{"end":1623828215.64,"start":1623827436.0}])",
         true},
        {R"([{"start":1623826560.0,"end":1623827278.32}])", true},
        {" [ {\t\"start\" :\n1.5 ,\r\n \"end\" : 2.5 } ,{\"end\":3.0,\"start\":2.75}]\n", true},
        {R"([{"end":100.0,"start":200.0}])", true},  // backward ranges are kept as written
        {R"([{"end":1e-07,"start":1E+300}])", true},
        {R"([{"end":-2.5E-3,"start":1.5e3}])", true},
        {R"([{"end":-0.0,"start":0.0}])", true},
        {R"([{"end":200,"start":0}])", true},
        {R"([{"end":-123456789012345,"start":123456789012345}])", true},
        {R"([{"end":5e-324,"start":2.2250738585072014e-308}])", true},
        {R"([{"end":1.7976931348623157e308,"start":-1.7976931348623157e308}])", true},
        {R"([{"end":0.1000000000000000055511151231257827021181583404541015625,"start":0.3}])",
         true},
        {R"([{"end":1623827278.3200000000000001,"start":9007199254740993.0}])", true},
        // Valid for the strict layer, left to it.
        {R"([{"end":-0,"start":0.0}])", false},  // a plain integer -0 reads as +0
        {R"([{"end":1234567890123456,"start":0.0}])", false},
        {R"([{"end":18446744073709551616,"start":-9223372036854775809}])", false},
        {"\xEF\xBB\xBF[{\"end\":2.0,\"start\":1.0}]", false},
        {R"([{"end":2.0,"start":1.0,"note":"x"}])", false},
        {R"([{"start":1.0,"start":5.0,"end":3.0}])", false},
        {R"([{"\u0073tart":1.0,"end":2.0}])", false},
        // Refused by the strict layer, left to it for its error.
        {R"([{"end":1e400,"start":0.0}])", false},
        {R"([{"end":1e-400,"start":0.0}])", false},
        {R"([{"end":1.0000000000000001,"start":0.0}])", false},
        {R"([{"end":2.0,"start":4503599627370496.5}])", false},
        {"[" + std::string(300, '[') + R"({"end":2.0,"start":1.0})" + std::string(301, ']'), false},
        {R"([{"start":1.0}])", false},
        {R"([{"start":1.0,"end":null}])", false},
        {R"([{"start":"1.0","end":2.0}])", false},
        {R"([{"start":true,"end":2.0}])", false},
        {R"([{"start":{"x":1},"end":2.0}])", false},
        {R"([{"Start":1.0,"end":2.0}])", false},
        {R"([{"start":1.0,"end":2.0},null])", false},
        {R"([[{"start":1.0,"end":2.0}]])", false},
        {R"({"start":1.0,"end":2.0})", false},
        {R"([{"start":1.0,"end":2.0}]x)", false},
        {R"([{"start":1.0,"end":2.0}] [])", false},
        {R"([{"start":1.0,"end":2.0},])", false},
        {R"([{"start":1.0,"end":2.0,}])", false},
        {R"([{"start":1.0,"end":2.0})", false},
        {R"([{"start":1.0 "end":2.0}])", false},
        {R"([{"start":01.5,"end":2.0}])", false},
        {R"([{"start":.5,"end":2.0}])", false},
        {R"([{"start":1.,"end":2.0}])", false},
        {R"([{"start":+1.0,"end":2.0}])", false},
        {R"([{"start":1.0e,"end":2.0}])", false},
        {R"([{"start":-,"end":2.0}])", false},
        {R"([{"start":NaN,"end":2.0}])", false},
        {R"([{"start":-Infinity,"end":2.0}])", false},
        {R"([{"start":1.0,"end":2.0} /* note */])", false},
        {"[{\"start\":1.0,\"end\":2.0}]\0"s, false},
        {"", false},
        {"   ", false},
        {"null", false},
        {"[", false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        const Outcome strict = strictOutcome(item.text);
        const auto scanned = scanStoredTimeRanges(item.text);
        EXPECT_EQ(scanned.has_value(), item.scanned);
        if (scanned) {
            ASSERT_TRUE(std::holds_alternative<Ranges>(strict));
            expectSameBits(*scanned, std::get<Ranges>(strict));
        }
        expectSameOutcome(decodedOutcome(item.text), strict);
    }
}

TEST(TimeRangeScanner, StoreFormOnly) {
    // The file form writes dates as ISO 8601 text; numbers there are an error the strict
    // layer reports, so the scanner must not answer for it.
    const std::string text = R"([{"end":2.0,"start":1.0}])";
    EXPECT_THROW(json::decodeText<Ranges>(text, json::kFileOptions), LexmoorError);
}

// Doubles of every kind the store can hold: timestamps with fractions, whole seconds (written
// as 1.0), tiny and huge magnitudes, subnormals, negatives and zeros.
double randomSeconds(std::mt19937_64& random) {
    std::uniform_int_distribution<int> kind(0, 6);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double sign = (random() & 1) != 0 ? -1.0 : 1.0;
    switch (kind(random)) {
        case 0:
            return 1.6e9 + std::round(unit(random) * 2e8 * 100.0) / 100.0;
        case 1:
            return std::floor(1.6e9 + unit(random) * 2e8);
        case 2:
            return sign * unit(random) * 1e9;
        case 3:
            return sign * std::ldexp(unit(random) + 0.5, static_cast<int>(random() % 2000) - 1000);
        case 4:
            return sign * std::ldexp(static_cast<double>(random() % 1'000'000 + 1), -1074);
        case 5:
            return sign * (random() % 4 == 0 ? 0.0 : std::numeric_limits<double>::max());
        default: {
            double value = 0.0;
            do {
                value = std::bit_cast<double>(random());
            } while (!std::isfinite(value));
            return value;
        }
    }
}

// The same number in another valid JSON spelling, with spaces around it.
std::string respelled(double value, std::mt19937_64& random) {
    char buffer[400];
    std::to_chars_result result{};
    const auto precision = static_cast<int>(random() % 20);
    if (random() % 2 == 0) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                               precision);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                               precision + 1);
    }
    return " " + std::string(buffer, result.ptr) + "\n";
}

TEST(TimeRangeScanner, RandomRangesDecodeBitForBitAsTheStrictLayer) {
    std::mt19937_64 random(20240507);
    for (int round = 0; round < 4'000; ++round) {
        Ranges ranges;
        const auto count = random() % 7;
        for (std::uint64_t i = 0; i < count; ++i) {
            ranges.emplace_back(Date(randomSeconds(random)), Date(randomSeconds(random)));
        }
        // The app's own writer.
        const std::string stored = json::encodeText(ranges, json::kStoreOptions);
        SCOPED_TRACE(stored);
        const auto scanned = scanStoredTimeRanges(stored);
        ASSERT_TRUE(scanned.has_value());
        expectSameBits(*scanned, ranges);
        expectSameOutcome(decodedOutcome(stored), strictOutcome(stored));

        // Hand-written spellings in start-first order, which the scanner may or may not take.
        std::string text = "[";
        for (const TimeRange& range : ranges) {
            text += text.size() > 1 ? ", {" : "{";
            text += "\"start\":" + respelled(range.start.secondsSince1970(), random);
            text += ",\"end\" :" + respelled(range.end.secondsSince1970(), random) + "}";
        }
        text += "]";
        SCOPED_TRACE(text);
        const Outcome strict = strictOutcome(text);
        if (const auto fast = scanStoredTimeRanges(text)) {
            ASSERT_TRUE(std::holds_alternative<Ranges>(strict));
            expectSameBits(*fast, std::get<Ranges>(strict));
        }
        expectSameOutcome(decodedOutcome(text), strict);
    }
}

}  // namespace
}  // namespace lexmoor
