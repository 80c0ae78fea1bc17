#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "service-client/linux/CurlTransport.h"
#include "services/UpdateChecker.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInService;

// The checker as the application builds it, over real libcurl, against the stand-in.
std::optional<UpdateInfo> checkAgainst(const StandInService& standIn,
                                       std::string_view currentVersion) {
    const UpdateChecker checker(PlatformConfiguration{standIn.baseURL(), "1.0"},
                                std::make_shared<CurlTransport>());
    return checker.check(currentVersion);
}

TEST(UpdateCheckerStandIn, OffersANewerVersionWithItsAddressUnderTheBase) {
    StandInService standIn({"1.10", "  Faster charts.\n", "/downloads/quorvane-1.10.tar.gz"});
    EXPECT_EQ(checkAgainst(standIn, "1.9"),
              (UpdateInfo{"1.10", standIn.baseURL() + "/downloads/quorvane-1.10.tar.gz",
                          "Faster charts."}));

    const auto requests = standIn.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().target, "/v1/app/latest");
    EXPECT_EQ(requests.front().header("Authorization"), std::nullopt);
}

TEST(UpdateCheckerStandIn, KeepsAnAbsoluteAddressOnAnotherHostUnchanged) {
    StandInService standIn({"1.10", "", "https://downloads.example/q.tar.gz"});
    EXPECT_EQ(checkAgainst(standIn, "1.9"),
              (UpdateInfo{"1.10", "https://downloads.example/q.tar.gz", std::nullopt}));
}

}  // namespace
}  // namespace lexmoor
