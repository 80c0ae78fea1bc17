#include "tracking/linux/TimeChangeMonitor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Waiting.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::Reports;

class ConcurrencyTimeChangeMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::writeFile(folder_ / "localtime", "UTC");
        monitor_.setOnTimeChanged([this] { calls_.add(0); });
    }

    // Before the monitor, so the monitor's thread has stopped before the reports go.
    Reports<int> calls_;
    testing::TemporaryFolder folder_;
    TimeChangeMonitor monitor_{folder_ / "localtime"};
};

TEST_F(ConcurrencyTimeChangeMonitor, EachWayOfReplacingTheZoneFileGivesOneCall) {
    monitor_.start();
    monitor_.start();  // running already: still one watch

    // Replaced by rename, as timedatectl does.
    testing::writeFile(folder_ / "localtime.new", "Europe/Berlin");
    std::filesystem::rename(folder_ / "localtime.new", folder_ / "localtime");
    ASSERT_TRUE(calls_.waitFor(1));

    // Other files in the folder are none of its business; the events come in order, so a
    // call for this one would show up before the next.
    testing::writeFile(folder_ / "hostname", "writer");
    // Rewritten in place.
    testing::writeFile(folder_ / "localtime", "Asia/Tokyo");
    ASSERT_TRUE(calls_.waitFor(2));
    EXPECT_EQ(calls_.size(), 2u) << "the rename gave one call, the other file none";
    // Deleted, then created.
    std::filesystem::remove(folder_ / "localtime");
    testing::writeFile(folder_ / "localtime", "UTC");
    ASSERT_TRUE(calls_.waitFor(3));
}

// Sets the machine's clock (to the time it reads), which every clock watcher on the machine
// sees: its name holds "SettingTheSystemClock", so ctest runs it alone (tests/CMakeLists.txt).
TEST_F(ConcurrencyTimeChangeMonitor, SettingTheSystemClockGivesOneCall) {
    monitor_.start();
    timespec now{};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
    if (::clock_settime(CLOCK_REALTIME, &now) != 0) {
        GTEST_SKIP() << "setting the clock needs CAP_SYS_TIME: " << std::strerror(errno);
    }
    ASSERT_TRUE(calls_.waitFor(1));
    // A zone change afterwards: had the clock change given two calls, the count would be 3.
    testing::writeFile(folder_ / "localtime", "Asia/Tokyo");
    ASSERT_TRUE(calls_.waitFor(2));
    EXPECT_EQ(calls_.size(), 2u);
}

}  // namespace
}  // namespace lexmoor
