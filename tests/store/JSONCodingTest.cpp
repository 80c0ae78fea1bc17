#include "store/JSONCoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace lexmoor {
namespace {

using Dictionary = std::map<std::string, std::string>;

TEST(JSONCoding, UnreadableColumnsDecodeAsAbsent) {
    struct Case {
        std::optional<std::string> text;
        bool readable;
    };
    const Case cases[] = {
        {std::nullopt, false},       {std::string("null"), false},
        {std::string(""), false},    {std::string("{"), false},
        {std::string("[1]"), false}, {std::string(R"({"a":1})"), false},
        {std::string("{}"), true},   {std::string(R"({"a":"b"})"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        EXPECT_EQ(JSONCoding::decode<Dictionary>(c.text).has_value(), c.readable);
    }
}

TEST(JSONCoding, RoundTripsDictionaries) {
    const Dictionary metadata{{"b", "2"}, {"a", "quote \" and ü"}};
    const auto text = JSONCoding::encodeString(metadata);
    EXPECT_EQ(JSONCoding::decode<Dictionary>(text), metadata);
}

TEST(JSONCoding, UnwritableValueEncodesAsNull) {
    EXPECT_EQ(JSONCoding::encodeString(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JSONCoding::encodeString(std::vector<double>{1.0, INFINITY}), "null");
}

}  // namespace
}  // namespace lexmoor
