#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/EndingThreads.h"
#include "model/ProcessSignals.h"
#include "support/EndOfRun.h"

int main(int argc, char** argv) {
    lexmoor::ignoreBrokenPipeSignals();
    lexmoor::waitForDetachedThreadsAtExit();
    ::testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    lexmoor::testing::runEndOfRunSteps();
    return status;
}
