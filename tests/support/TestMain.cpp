#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/EndingThreads.h"
#include "model/ProcessSignals.h"
#include "support/EndOfRun.h"

namespace {

// A shard of a run picks its tests before the program starts them. Some tests start this very
// executable again to run one test of their own by name; that child must run it whatever shard
// its parent is, so the shard's variables leave the environment once the choice is made.
class ShardStaysWithThisProcess : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
    }
};

}  // namespace

int main(int argc, char** argv) {
    lexmoor::ignoreBrokenPipeSignals();
    lexmoor::waitForDetachedThreadsAtExit();
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShardStaysWithThisProcess);
    const int status = RUN_ALL_TESTS();
    lexmoor::testing::runEndOfRunSteps();
    return status;
}
