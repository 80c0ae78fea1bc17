#include "tracking/linux/XScreenSaverIdleProvider.h"

#include <gtest/gtest.h>

#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"

namespace lexmoor {
namespace {

TEST(XScreenSaverIdleProvider, InputBringsTheReadingBelowOneSecond) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    testing::TestXClient x(display);
    ASSERT_TRUE(x.connected());
    XScreenSaverIdleProvider idle(display);

    x.tap(x.keycodeFor(0xffe1));  // Shift
    const double seconds = idle.secondsSinceLastInput();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 1.0);
}

}  // namespace
}  // namespace lexmoor
