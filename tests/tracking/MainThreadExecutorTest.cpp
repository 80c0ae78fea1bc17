#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/InlineExecutor.h"
#include "fakes/RecordingExecutor.h"

namespace lexmoor {
namespace {

TEST(RecordingExecutor, KeepsCallbacksUntilRunThenRunsThemInOrder) {
    fakes::RecordingExecutor executor;
    std::vector<std::string> ran;
    executor.post([&] {
        ran.push_back("onChange");
        executor.post([&] { ran.push_back("posted by onChange"); });
    });
    executor.post([&] { ran.push_back("onDataChange"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(executor.pendingCount(), 2u);

    EXPECT_EQ(executor.runAll(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"onChange", "onDataChange", "posted by onChange"}));
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST(InlineExecutor, RunsEachCallbackAtOnce) {
    fakes::InlineExecutor executor;
    int calls = 0;
    executor.post([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace lexmoor
