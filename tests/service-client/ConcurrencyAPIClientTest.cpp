#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes/ScriptedTransport.h"
#include "service-client/APIClient.h"

namespace lexmoor {
namespace {

// Token writes race request builders on other threads: every request carries one whole
// token, the old or the new, never a mix.
TEST(ConcurrencyAPIClient, EachRequestCarriesTheOldOrTheNewToken) {
    const std::string oldToken(200, 'o');
    const std::string newToken(300, 'n');
    auto transport = std::make_shared<testing::ScriptedTransport>(HTTPResponse{204, ""});
    APIClient client({"https://api.example", "1.0"}, transport);
    client.setAuthToken(oldToken);

    constexpr int kBuilders = 8;
    constexpr int kCallsEach = 200;
    std::atomic<bool> go = false;
    std::vector<std::thread> builders;
    for (int i = 0; i < kBuilders; ++i) {
        builders.emplace_back([&] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int call = 0; call < kCallsEach; ++call) {
                client.perform("GET", "/v1/me");
            }
        });
    }
    go = true;
    for (int write = 0; write < 500; ++write) {
        client.setAuthToken(write % 2 == 0 ? newToken : oldToken);
    }
    client.setAuthToken(newToken);
    for (auto& builder : builders) {
        builder.join();
    }

    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), std::size_t{kBuilders * kCallsEach});
    for (const auto& request : requests) {
        const auto& header = request.headers.at("Authorization");
        EXPECT_TRUE(header == "Bearer " + oldToken || header == "Bearer " + newToken);
    }
    EXPECT_EQ(client.authToken(), newToken);
}

}  // namespace
}  // namespace lexmoor
