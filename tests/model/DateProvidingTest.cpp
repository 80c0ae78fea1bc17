#include "model/DateProviding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace lexmoor {
namespace {

TEST(MutableDateProvider, MovesOnlyWhenTold) {
    const Date start(1'715'083'200.25);
    auto clock = std::make_shared<MutableDateProvider>(start);
    const std::shared_ptr<const DateProviding> holder = clock;
    clock->advance(90);
    clock->advance(-30);
    EXPECT_EQ(holder->now(), start + 60.0);
    clock->set(Date(-5.5));
    EXPECT_EQ(holder->now(), Date(-5.5));
}

TEST(SystemDateProvider, ReadsTheSystemClock) {
    const SystemDateProvider clock;
    const auto before = Date::fromSystemClock(std::chrono::system_clock::now());
    const Date now = clock.now();
    const auto after = Date::fromSystemClock(std::chrono::system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(ConcurrencyMutableDateProvider, AdvanceIsOneAtomicStep) {
    MutableDateProvider clock(Date(0));
    constexpr int kSteps = 10'000;
    const auto work = [&] {
        for (int i = 0; i < kSteps; ++i) {
            clock.advance(1.0);
            (void)clock.now();
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(clock.now(), Date(2.0 * kSteps));
}

}  // namespace
}  // namespace lexmoor
