#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/Uuid.h"

namespace lexmoor {
namespace {

TEST(Uuid, TextFormIsUpperCaseVersionFour) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = makeUUIDString();
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t j = 0; j < text.size(); ++j) {
            if (j == 8 || j == 13 || j == 18 || j == 23) {
                EXPECT_EQ(text[j], '-');
            } else {
                EXPECT_TRUE((text[j] >= '0' && text[j] <= '9') ||
                            (text[j] >= 'A' && text[j] <= 'F'));
            }
        }
        EXPECT_EQ(text[14], '4');                                          // version
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);  // RFC 4122 variant
        EXPECT_TRUE(isUUIDString(text));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, Recognition) {
    EXPECT_TRUE(isUUIDString("123e4567-e89b-42d3-a456-426614174000"));
    const char* const refused[] = {
        "",
        "123E4567-E89B-42D3-A456-42661417400",    // 35 characters
        "123E4567-E89B-42D3-A456-4266141740000",  // 37
        "123E4567E89B-42D3-A456-4266141740000",   // hyphen missing
        "123E4567-E89B-42D3-A456-42661417400G",
        "{23E4567-E89B-42D3-A456-426614174000",
        " 23E4567-E89B-42D3-A456-426614174000",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isUUIDString(text));
    }
}

}  // namespace
}  // namespace lexmoor
