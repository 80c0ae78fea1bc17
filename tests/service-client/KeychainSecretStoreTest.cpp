#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/Waiting.h"
#include "service-client/SecretStoreError.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "support/SecretServiceHarness.h"

namespace lexmoor {
namespace {

using testing::SecretServiceHarness;

constexpr const char* kService = "com.quorvane.app";

std::string lookupWithSecretTool(const std::string& key) {
    return SecretServiceHarness::lookupWithSecretTool(kService, key);
}

template <class Operation>
SecretStoreError::Case failureOf(Operation operation) {
    try {
        operation();
    } catch (const SecretStoreError& error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "no SecretStoreError";
    return SecretStoreError::Case::keychain;
}

TEST(KeychainSecretStore, StoresReplacesReadsAndRemovesInTheSecretService) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    KeychainSecretStore store(kService);

    EXPECT_EQ(store.string("api-token"), std::nullopt);
    store.set("first-token", "api-token");
    store.set("second-token ✓", "api-token");
    EXPECT_EQ(store.string("api-token"), "second-token ✓");
    EXPECT_EQ(lookupWithSecretTool("api-token"), "second-token ✓");
    // Another store (another process, another start) finds the same item.
    EXPECT_EQ(KeychainSecretStore(kService, "ignored.group").string("api-token"), "second-token ✓");
    // Keys are kept apart.
    EXPECT_EQ(store.string("installation-id"), std::nullopt);

    store.remove("api-token");
    EXPECT_EQ(store.string("api-token"), std::nullopt);
    EXPECT_EQ(lookupWithSecretTool("api-token"), "");
    store.remove("api-token");
    store.remove("never-set");
}

TEST(KeychainSecretStore, WithoutASecretServiceStoringFailsAndNothingIsWritten) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.busReady());
    KeychainSecretStore store(kService);
    EXPECT_EQ(failureOf([&] { store.set("unsaved-token", "api-token"); }),
              SecretStoreError::Case::unavailable);
    EXPECT_EQ(failureOf([&] { store.string("api-token"); }), SecretStoreError::Case::unavailable);
    try {
        store.set("unsaved-token", "api-token");
    } catch (const SecretStoreError& error) {
        EXPECT_STREQ(error.what(), "No Secret Service is running.");
    }
    EXPECT_FALSE(harness.anyFileHolds("unsaved-token"));
}

TEST(KeychainSecretStore, ALockedKeyringFailsPromptlyAndKeepsTheValueUnwritten) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    KeychainSecretStore store(kService);
    store.set("kept-token", "api-token");
    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(false));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf([&] { store.string("api-token"); }), SecretStoreError::Case::keychain);
    EXPECT_EQ(failureOf([&] { store.set("new-token", "api-token"); }),
              SecretStoreError::Case::keychain);
    // Promptly: a call left waiting on an unlock prompt would run into the bus's 25-second reply
    // timeout; the bound is generous so that a loaded machine does not fail it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, testing::kGenerousTimeout);
    EXPECT_FALSE(harness.anyFileHolds("kept-token"));
    EXPECT_FALSE(harness.anyFileHolds("new-token"));
}

}  // namespace
}  // namespace lexmoor
