#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service-client/PathSegmentEncoder.h"

namespace lexmoor {
namespace {

TEST(PathSegmentEncoder, NoValueAddsASegmentAQueryOrClimbs) {
    struct Row {
        std::string value;
        std::string segment;
        std::string queryValue;
    };
    const std::vector<Row> rows = {
        {"ann", "ann", "ann"},
        {"a/b", "a%2Fb", "a%2Fb"},
        {".", "%2E", "."},
        {"..", "%2E%2E", ".."},
        {"...", "...", "..."},
        {"a b", "a%20b", "a%20b"},
        {"\xC3\xA9", "%C3%A9", "%C3%A9"},  // é
        {"?x#y", "%3Fx%23y", "%3Fx%23y"},
        {"%41", "%2541", "%2541"},
        {"A-z_0.9~", "A-z_0.9~", "A-z_0.9~"},
        {"c++ & co", "c%2B%2B%20%26%20co", "c%2B%2B%20%26%20co"},
        {std::string("a\0b", 3), "a%00b", "a%00b"},
        {"\xFF", "%FF", "%FF"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(PathSegmentEncoder::encode(row.value), row.segment);
        EXPECT_EQ(PathSegmentEncoder::encodeQueryValue(row.value), row.queryValue);
    }
}

}  // namespace
}  // namespace lexmoor
