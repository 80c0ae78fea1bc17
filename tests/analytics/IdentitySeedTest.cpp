#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "analytics/IdentitySeed.h"
#include "analytics/SessionRibbonBuilder.h"

namespace lexmoor {
namespace {

TEST(IdentitySeed, IsFnv1aOverUtf8Bytes) {
    struct Case {
        std::string text;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"quorvane-local", 0xdd2a0db0d6809c70ULL},
        // Two UTF-8 bytes, 0xC3 0xA9: a signed char must not sign-extend into the hash.
        {"\xC3\xA9", 0x0ac21707b7181e01ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SessionRibbonBuilder::seed(c.text), c.seed);
    }
    EXPECT_EQ(SessionRibbonBuilder::seed(localIdentityKey), 0xdd2a0db0d6809c70ULL);
    EXPECT_NE(SessionRibbonBuilder::seed("account-1"), SessionRibbonBuilder::seed("account-2"));
}

}  // namespace
}  // namespace lexmoor
