#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/QtTestApplication.h"
#include "shell/TimerScheduler.h"

namespace lexmoor::app {
namespace {

// The device sign-in polls when its wait has passed and the service counts the interval
// exactly: work run even a little before its moment is a poll too soon. Delays spread over
// the fractions of a second, as a coarse timer would pull some of them to an earlier
// shared wake-up.
TEST(TimerScheduler, WorkNeverRunsBeforeItsDelay) {
    lexmoor::testing::qtTestApplication();
    TimerScheduler scheduler;
    const std::vector<double> delays{0.400, 0.413, 0.427, 0.441, 0.456, 0.470, 0.488};
    std::vector<std::int64_t> ranAfter(delays.size(), -1);
    QElapsedTimer clock;
    clock.start();
    for (std::size_t index = 0; index < delays.size(); ++index) {
        scheduler.schedule(delays[index],
                           [&ranAfter, &clock, index] { ranAfter[index] = clock.nsecsElapsed(); });
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(ranAfter.begin(), ranAfter.end(), [](auto n) { return n >= 0; });
        },
        10'000));
    for (std::size_t index = 0; index < delays.size(); ++index) {
        SCOPED_TRACE(delays[index]);
        EXPECT_GE(ranAfter[index], static_cast<std::int64_t>(delays[index] * 1e9));
    }
}

}  // namespace
}  // namespace lexmoor::app
