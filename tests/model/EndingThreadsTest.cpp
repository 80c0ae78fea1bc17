#include "model/EndingThreads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace lexmoor {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kProbe = "lexmoor-probe";

bool hasThread(std::string_view name) {
    const std::vector<std::string> names = otherThreadNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A thread by the given name that ends, detached, once `leave` is set.
void startDetachedThread(std::string_view name, std::shared_future<void> leave) {
    auto named = std::make_shared<std::promise<void>>();
    std::future<void> done = named->get_future();
    std::thread([name = std::string(name), leave, named] {
        pthread_setname_np(pthread_self(), name.c_str());
        named->set_value();
        leave.wait();
    }).detach();
    done.wait();
}

TEST(EndingThreads, WaitsUntilADetachedThreadHasLeftTheProcess) {
    std::promise<void> leave;
    startDetachedThread(kProbe, leave.get_future().share());
    const std::string_view names[] = {kProbe};
    EXPECT_TRUE(hasThread(kProbe));
    EXPECT_FALSE(waitForThreadsToEnd(names, 0ms));

    leave.set_value();
    // Generous: the thread is gone within microseconds unless the machine is very busy.
    EXPECT_TRUE(waitForThreadsToEnd(names, 30s));
    EXPECT_FALSE(hasThread(kProbe));
}

// A pool thread that Qt lets go during the static destructors is gone before the handlers
// registered earlier (the leak checker's among them) run.
TEST(EndingThreadsDeathTest, AtExitTheThreadsLibrariesLetGoAreGoneFirst) {
    EXPECT_EXIT(
        {
            static std::promise<void> leave;
            std::atexit([] { std::_Exit(hasThread("Thread (pooled)") ? 1 : 0); });
            waitForDetachedThreadsAtExit();
            startDetachedThread("Thread (pooled)", leave.get_future().share());
            std::atexit([] { leave.set_value(); });
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lexmoor
