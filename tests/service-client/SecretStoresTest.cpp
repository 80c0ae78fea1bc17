#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "model/Uuid.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/InstallationIdentity.h"
#include "service-client/SecretStoreError.h"

namespace lexmoor {
namespace {

TEST(InMemorySecretStore, KeepsSeededAndSetValuesUntilRemoved) {
    InMemorySecretStore store(std::map<std::string, std::string>{{"api-token", "seed"}});
    EXPECT_EQ(store.string("api-token"), "seed");
    EXPECT_EQ(store.string("never-set"), std::nullopt);
    store.set("second", "api-token");
    EXPECT_EQ(store.string("api-token"), "second");
    store.remove("api-token");
    store.remove("never-set");
    EXPECT_EQ(store.string("api-token"), std::nullopt);
}

TEST(InstallationIdentity, KeepsAValidIdentifierAndReplacesAnythingElse) {
    const std::string lower = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        // Absent: a new identifier is made and stored.
        std::optional<std::string> returned;
    };
    const Row rows[] = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"lower case is accepted", lower, "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"not a UUID", std::string("not-a-uuid"), std::nullopt},
        {"empty", std::string(""), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> seed;
        if (row.stored) {
            seed[InstallationIdentity::kKey] = *row.stored;
        }
        auto store = std::make_shared<InMemorySecretStore>(seed);
        InstallationIdentity identity(store);
        const std::string first = identity.installationID();
        if (row.returned) {
            EXPECT_EQ(first, *row.returned);
            EXPECT_EQ(store->string(InstallationIdentity::kKey), row.stored) << "rewritten";
        } else {
            EXPECT_TRUE(isUUIDString(first));
            EXPECT_EQ(store->string(InstallationIdentity::kKey), first);
        }
        EXPECT_EQ(identity.installationID(), first);
    }
}

TEST(InstallationIdentity, PassesAStoreFailureOn) {
    class FailingStore final : public SecretStoring {
      public:
        std::optional<std::string> string(const std::string&, std::stop_token) override {
            return std::nullopt;
        }
        void set(const std::string&, const std::string&, std::stop_token) override {
            throw SecretStoreError::keychain(2, "The keyring is locked.");
        }
        void remove(const std::string&, std::stop_token) override {}
    };
    InstallationIdentity identity(std::make_shared<FailingStore>());
    try {
        identity.installationID();
        ADD_FAILURE() << "no failure";
    } catch (const SecretStoreError& error) {
        EXPECT_EQ(error.errorCase(), SecretStoreError::Case::keychain);
        EXPECT_STREQ(error.what(), "Secret Service error: The keyring is locked.");
    }
}

}  // namespace
}  // namespace lexmoor
