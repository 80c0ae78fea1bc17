#include <gtest/gtest.h>

#include "community/CommunityProfile.h"
#include "community/Initials.h"

namespace lexmoor {
namespace {

// The avatar and the local community's profiles read one rule.
TEST(Initials, FirstCharactersOfTheFirstTwoSpaceSeparatedWords) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Ann Lee", "AL"},
        {"ann", "A"},
        {"Ann Bea Cy Dee", "AB"},
        {"  ann   lee ", "AL"},
        {"élan zed", "ÉZ"},
        {"ßa x", "SSX"},  // the full mapping lengthens the text
        {"Ann\tLee", "A"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(initials(c.name), c.expected);
        CommunityProfile profile;
        profile.displayName = c.name;
        EXPECT_EQ(profile.initials(), c.expected);
    }
}

}  // namespace
}  // namespace lexmoor
