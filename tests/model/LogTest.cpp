#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "model/Log.h"

namespace lexmoor {
namespace {

using Entry = fakes::CapturingLogSink::Entry;

TEST(Log, RecordsCarrySubsystemCategoryLevelAndMessage) {
    fakes::CapturingLogSink::Scope capture;
    Log::database().error("applied migration 2");
    Log::tracking().info("tracking started");
    // A message that looks like a format is data, passed through unchanged.
    Log::export_().notice("100%s done %n");
    EXPECT_THAT(capture.sink().entries(),
                ::testing::ElementsAre(
                    Entry{"com.quorvane.app", "database", LogLevel::error, "applied migration 2"},
                    Entry{"com.quorvane.app", "tracking", LogLevel::info, "tracking started"},
                    Entry{"com.quorvane.app", "export", LogLevel::notice, "100%s done %n"}));
}

TEST(Log, EveryLoggerHasItsOwnCategoryUnderOneSubsystem) {
    const std::vector<const Logger*> loggers = {
        &Log::app(),          &Log::tracking(),   &Log::database(), &Log::permissions(),
        &Log::integrations(), &Log::statistics(), &Log::export_(),  &Log::account(),
    };
    const std::vector<std::string> expected = {"app",         "tracking",     "database",
                                               "permissions", "integrations", "statistics",
                                               "export",      "account"};
    fakes::CapturingLogSink::Scope capture;
    for (const Logger* logger : loggers) {
        EXPECT_EQ(logger->subsystem(), "com.quorvane.app");
        logger->debug("x");
    }
    std::vector<std::string> categories;
    for (const Entry& entry : capture.sink().entries()) {
        EXPECT_EQ(entry.subsystem, "com.quorvane.app");
        categories.push_back(entry.category);
    }
    EXPECT_EQ(categories, expected);
    // The same logger comes back on every call.
    EXPECT_EQ(&Log::statistics(), &Log::statistics());
}

TEST(Log, ScopeRestoresThePreviousSink) {
    fakes::CapturingLogSink::Scope outer;
    {
        fakes::CapturingLogSink::Scope inner;
        Log::app().info("inner");
        EXPECT_EQ(inner.sink().entries().size(), 1u);
    }
    Log::app().info("outer");
    ASSERT_EQ(outer.sink().entries().size(), 1u);
    EXPECT_EQ(outer.sink().entries()[0].message, "outer");
}

TEST(ConcurrencyLog, FirstUseFromManyThreadsMakesOneLoggerEach) {
    fakes::CapturingLogSink::Scope capture;
    constexpr int kThreads = 8;
    std::vector<const Logger*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([i, &seen] {
            seen[static_cast<std::size_t>(i)] = &Log::integrations();
            Log::integrations().info("ping");
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<const Logger*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(capture.sink().entries().size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
}  // namespace lexmoor
