#include "tracking/linux/XScreenSaverIdleProvider.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"

namespace lexmoor {
namespace {

TEST(XScreenSaverIdleProvider, InputRestartsTheReading) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    testing::TestXClient x(display);
    ASSERT_TRUE(x.connected());
    XScreenSaverIdleProvider idle(display);

    // Measured against the time the test itself took, not a fixed second, so a loaded machine
    // that pauses between the press and the reading cannot fail it.
    const auto beforeInput = std::chrono::steady_clock::now();
    x.tap(x.keycodeFor(0xffe1));  // Shift
    const double seconds = idle.secondsSinceLastInput();
    const std::chrono::duration<double> sinceInput = std::chrono::steady_clock::now() - beforeInput;
    EXPECT_GE(seconds, 0.0);
    // The server counts in milliseconds on a coarse clock: a little slack.
    EXPECT_LE(seconds, sinceInput.count() + 0.05);
}

}  // namespace
}  // namespace lexmoor
