#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes/ScriptedTransport.h"
#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor {
namespace {

// Refreshes and sign-outs on several threads while each callback reads the state back: the
// swap is locked, the callback runs outside the lock (reading the state there never
// deadlocks), and every operation notifies exactly once.
TEST(ConcurrencyAccountService, CallbacksReadTheStateWhileOtherThreadsChangeIt) {
    auto transport = std::make_shared<testing::ScriptedTransport>([](const HTTPRequest& request) {
        if (request.method == "DELETE") {
            return testing::ScriptedTransport::Answer(HTTPResponse{204, ""});
        }
        return testing::ScriptedTransport::Answer(HTTPResponse{
            200, R"({"user":{"id":"u-1","email":"a@b","status":"active","email_verified":true}})"});
    });
    auto secrets = std::make_shared<InMemorySecretStore>(
        std::map<std::string, std::string>{{AccountService::kTokenKey, "tok"}});
    AccountService service({"https://api.example", "1.0"}, transport, secrets);
    std::atomic<int> notifications = 0;
    std::atomic<int> unknownReads = 0;
    service.onStateChange = [&](const AccountState&) {
        const AccountState seen = service.state();
        if (!seen.isSignedIn() && !seen.isSignedOut()) {
            ++unknownReads;
        }
        (void)service.isSignedIn();
        (void)service.tokenStorageError();
        ++notifications;
    };

    constexpr int kThreads = 6;
    constexpr int kCallsEach = 100;
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int call = 0; call < kCallsEach; ++call) {
                if ((i + call) % 2 == 0) {
                    service.refreshAccount();
                } else {
                    service.signOut();
                }
            }
        });
    }
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(notifications.load(), kThreads * kCallsEach);
    EXPECT_EQ(unknownReads.load(), 0);
}

}  // namespace
}  // namespace lexmoor
