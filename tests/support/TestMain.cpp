#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/ProcessSignals.h"

int main(int argc, char** argv) {
    lexmoor::ignoreBrokenPipeSignals();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
