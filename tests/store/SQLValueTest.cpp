#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store/Row.h"
#include "store/SQLValue.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

using Bytes = SQLValue::Bytes;

// What every Row reader gives for one stored value.
struct ReaderCase {
    const char* label;
    SQLValue value;
    std::optional<std::int64_t> int_;
    std::optional<std::int64_t> int64;
    std::optional<double> double_;
    std::optional<std::string> string;
    std::optional<bool> bool_;
    std::optional<double> dateSeconds;
    std::optional<Bytes> data;
};

TEST(Row, LenientReadersFollowTheStoredKind) {
    const std::nullopt_t none = std::nullopt;
    const ReaderCase cases[] = {
        {"integer", SQLValue::integer(42), 42, 42, 42.0, "42", true, 42.0, none},
        {"integer zero", SQLValue::integer(0), 0, 0, 0.0, "0", false, 0.0, none},
        {"integer day", SQLValue::integer(86400), 86400, 86400, 86400.0, "86400", true, 86400.0,
         none},
        {"whole real", SQLValue::real(3.0), 3, 3, 3.0, "3.0", true, 3.0, none},
        {"negative real truncates toward zero", SQLValue::real(-2.75), -2, -2, -2.75, "-2.75", true,
         -2.75, none},
        {"negative zero is false", SQLValue::real(-0.0), 0, 0, -0.0, "-0.0", false, -0.0, none},
        {"real beyond 64 bits", SQLValue::real(1e300), none, none, 1e300, "1e+300", true, 1e300,
         none},
        {"NaN", SQLValue::real(std::nan("")), none, none, std::nan(""), "nan", true, std::nan(""),
         none},
        {"decimal text", SQLValue::text("42"), 42, none, 42.0, "42", none, none, Bytes{'4', '2'}},
        {"plus sign", SQLValue::text("+7"), 7, none, 7.0, "+7", none, none, Bytes{'+', '7'}},
        {"minus sign", SQLValue::text("-7"), -7, none, -7.0, "-7", none, none, Bytes{'-', '7'}},
        {"leading blank", SQLValue::text(" 7"), none, none, none, " 7", none, none,
         Bytes{' ', '7'}},
        {"decimal point", SQLValue::text("4.5"), none, none, 4.5, "4.5", none, none,
         Bytes{'4', '.', '5'}},
        {"two signs", SQLValue::text("+-5"), none, none, none, "+-5", none, none,
         Bytes{'+', '-', '5'}},
        {"sign alone", SQLValue::text("-"), none, none, none, "-", none, none, Bytes{'-'}},
        {"beyond 64 bits", SQLValue::text("9223372036854775808"), none, none, 9223372036854775808.0,
         "9223372036854775808", none, none,
         Bytes{'9', '2', '2', '3', '3', '7', '2', '0', '3', '6', '8', '5', '4', '7', '7', '5', '8',
               '0', '8'}},
        {"digit one as text is no flag", SQLValue::text("1"), 1, none, 1.0, "1", none, none,
         Bytes{'1'}},
        {"blob", SQLValue::blob({1, 2}), none, none, none, none, none, none, Bytes{1, 2}},
        {"null", SQLValue::null(), none, none, none, none, none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Row row(Row::Storage{{"c", c.value}});
        EXPECT_EQ(row.int_("c"), c.int_);
        EXPECT_EQ(row.int64("c"), c.int64);
        if (c.double_ && std::isnan(*c.double_)) {
            ASSERT_TRUE(row.double_("c").has_value());
            EXPECT_TRUE(std::isnan(*row.double_("c")));
        } else {
            EXPECT_EQ(row.double_("c"), c.double_);
        }
        EXPECT_EQ(row.string("c"), c.string);
        EXPECT_EQ(row.bool_("c"), c.bool_);
        const std::optional<Date> date = row.date("c");
        ASSERT_EQ(date.has_value(), c.dateSeconds.has_value());
        if (date && !std::isnan(*c.dateSeconds)) {
            EXPECT_EQ(date->secondsSince1970(), *c.dateSeconds);
        }
        EXPECT_EQ(row.data("c"), c.data);
        EXPECT_EQ(row.hasValue("c"), !c.value.isNull());
    }
}

TEST(Row, MissingColumnReadsAsNull) {
    const Row row(Row::Storage{{"present", SQLValue::integer(1)}});
    EXPECT_TRUE(row["absent"].isNull());
    EXPECT_FALSE(row.hasValue("absent"));
    EXPECT_EQ(row.int_("absent"), std::nullopt);
    EXPECT_EQ(row.string("absent"), std::nullopt);
    EXPECT_EQ(row.date("absent"), std::nullopt);
    EXPECT_EQ(row.columnNames(), std::vector<std::string>{"present"});
}

TEST(Row, DecodeJSONReadsTextAndNumbersButNotBlobs) {
    const Row row(Row::Storage{
        {"list", SQLValue::text("[1,2,3]")},
        {"number", SQLValue::integer(5)},
        {"malformed", SQLValue::text("[1,")},
        {"bytes", SQLValue::blob({'[', ']'})},
        {"nothing", SQLValue::null()},
    });
    EXPECT_EQ(row.decodeJSON<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row.decodeJSON<int>("number"), 5);
    EXPECT_EQ(row.decodeJSON<std::vector<int>>("malformed"), std::nullopt);
    EXPECT_EQ(row.decodeJSON<std::vector<int>>("bytes"), std::nullopt);
    EXPECT_EQ(row.decodeJSON<std::vector<int>>("nothing"), std::nullopt);
    EXPECT_EQ(row.decodeJSON<std::vector<int>>("missing"), std::nullopt);
}

TEST(SQLValue, EqualityNeedsSameKindAndPayload) {
    EXPECT_EQ(SQLValue::null(), SQLValue::null());
    EXPECT_EQ(SQLValue::blob({0, 1}), SQLValue::blob({0, 1}));
    EXPECT_NE(SQLValue::blob({0, 1}), SQLValue::blob({0, 2}));
    EXPECT_NE(SQLValue::integer(1), SQLValue::real(1.0));
    EXPECT_NE(SQLValue::text("1"), SQLValue::integer(1));
    EXPECT_NE(SQLValue::real(std::nan("")), SQLValue::real(std::nan("")));
}

TEST(SQLValue, FlagAndDateConstructors) {
    EXPECT_EQ(SQLValue::bool_(true), SQLValue::integer(1));
    EXPECT_EQ(SQLValue::bool_(false), SQLValue::integer(0));
    EXPECT_EQ(SQLValue::date(Date(1.5)), SQLValue::real(1.5));
    EXPECT_EQ(SQLValue::date(std::nullopt), SQLValue::null());
}

}  // namespace
}  // namespace lexmoor
