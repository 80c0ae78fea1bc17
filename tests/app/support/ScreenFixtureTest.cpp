#include <gtest/gtest.h>

#include "app/support/ScreenFixture.h"
#include "fakes/RecordingDatabase.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

TEST(ScreenFixture, SignsInOnTheAccountsFileDatabase) {
    ScreenFixture ground;
    EXPECT_EQ(ground.state().dataAccountKey(), std::optional<std::string>("acct-1"));
    EXPECT_TRUE(ground.database().filePath().has_value());
    EXPECT_EQ(ground.clock().now(), ground.local(2025, 3, 12, 9, 30));
}

}  // namespace
}  // namespace lexmoor::testing
