#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "service-client/InMemorySecretStore.h"
#include "service-client/SecretStoreError.h"

namespace lexmoor::testing {

// An in-memory secret store whose reads and writes can be made to fail, as a locked keyring or
// a missing Secret Service would. Values already held stay held while it fails.
class FailingSecretStore final : public SecretStoring {
  public:
    explicit FailingSecretStore(std::map<std::string, std::string> seed = {})
        : values_(std::move(seed)) {}

    // Every later read, set and remove throws `failure`; absent lets them through again.
    void failWith(std::optional<SecretStoreError> failure) {
        std::lock_guard guard(lock_);
        failure_ = std::move(failure);
    }
    // What is held, read past any failure.
    std::optional<std::string> held(const std::string& key) { return values_.string(key); }

    std::optional<std::string> string(const std::string& key, std::stop_token = {}) override {
        check();
        return values_.string(key);
    }
    void set(const std::string& value, const std::string& key, std::stop_token = {}) override {
        check();
        values_.set(value, key);
    }
    void remove(const std::string& key, std::stop_token = {}) override {
        check();
        values_.remove(key);
    }

  private:
    void check() {
        std::lock_guard guard(lock_);
        if (failure_) {
            throw *failure_;
        }
    }

    InMemorySecretStore values_;
    std::mutex lock_;
    std::optional<SecretStoreError> failure_;  // guarded by lock_
};

}  // namespace lexmoor::testing
