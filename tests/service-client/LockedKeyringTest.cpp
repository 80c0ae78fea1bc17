#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/Waiting.h"
#include "service-client/AccountService.h"
#include "service-client/linux/CurlTransport.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "support/FakeSecretService.h"
#include "support/SecretServiceHarness.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::FakeSecretService;
using testing::SecretServiceHarness;
using testing::StandInService;

constexpr const char* kService = "com.quorvane.app";

// What the writer does with the keyring's unlock prompt while the application starts.
enum class Writer { answers, dismisses, quits };

struct Row {
    const char* name;
    Writer writer;
    bool restored;
    bool signedOut;
    bool told;  // the locked-keyring problem is reported
};

// A sign-in stored in a locked keyring at launch: the restore waits on the Secret Service's
// own prompt, and what the writer does there decides the account. Services differ in whether a
// search lists a locked collection's items (to be unlocked one by one) or hides them (the
// collection itself is unlocked): both prompt.
TEST(LockedKeyringRestore, ThePromptDecidesTheAccountAndAQuitEndsTheWait) {
    const Row rows[] = {
        {"answered", Writer::answers, true, false, false},
        {"dismissed", Writer::dismisses, false, true, true},
        {"quit while open", Writer::quits, false, true, false},
    };
    for (const bool hides : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (hides ? ", items hidden" : ", items listed"));
            SecretServiceHarness harness;
            ASSERT_TRUE(harness.busReady());
            StandInService standIn;
            const std::string token = standIn.signIn("ada@example.com").token;
            FakeSecretService keyring;
            keyring.addItem({{"xdg:schema", kService},
                             {"service", kService},
                             {"account", AccountService::kTokenKey}},
                            token);
            keyring.setLocked(true);
            keyring.setHidesLockedItems(hides);
            ASSERT_TRUE(keyring.start());

            AccountService service(PlatformConfiguration{standIn.baseURL(), "1.0"},
                                   std::make_shared<CurlTransport>(),
                                   std::make_shared<KeychainSecretStore>(kService));
            std::stop_source quit;
            auto restore = std::async(std::launch::async,
                                      [&] { return service.restoreSession(quit.get_token()); });
            ASSERT_TRUE(keyring.waitForPrompt());
            // The prompt is up and unanswered, so the restore cannot have finished.
            EXPECT_EQ(restore.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
            EXPECT_TRUE(service.state().isSignedOut());
            switch (row.writer) {
                case Writer::answers:
                    keyring.answerPrompt();
                    break;
                case Writer::dismisses:
                    keyring.dismissPrompt();
                    break;
                case Writer::quits:
                    quit.request_stop();
                    break;
            }
            const bool ended =
                restore.wait_for(testing::kGenerousTimeout) == std::future_status::ready;
            if (!ended) {
                // Lets a restore that ignored the quit end, so the failure is told, not a hang.
                keyring.answerPrompt();
            }
            ASSERT_TRUE(ended) << "the restore still waited on the prompt";
            EXPECT_EQ(restore.get(), row.restored);
            EXPECT_EQ(service.state().isSignedOut(), row.signedOut);
            if (row.restored) {
                EXPECT_EQ(service.state().user()->email, "ada@example.com");
            }
            EXPECT_EQ(service.storedSignInProblem(),
                      row.told ? std::optional<std::string>(AccountService::kKeyringLockedMessage)
                               : std::nullopt);
            // A quit withdraws the prompt rather than waiting for the writer.
            EXPECT_EQ(keyring.dismissCalls(), row.writer == Writer::quits ? 1 : 0);
            // Nothing is forgotten: the token waits in the keyring for the next start.
            EXPECT_EQ(service.api().authToken().has_value(), row.restored);
        }
    }
}

}  // namespace
}  // namespace lexmoor
