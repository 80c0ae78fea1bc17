#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/Waiting.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/SecretStoreError.h"

namespace lexmoor::testing {

// A keyring that is locked: every call waits, as on the Secret Service's unlock prompt, until
// the test answers it (the keyring opens and stays open) or dismisses it (that call fails with
// `locked`). A stop ends the wait at once with `cancelled`, as the real store does.
class PromptingSecretStore final : public SecretStoring {
  public:
    explicit PromptingSecretStore(std::map<std::string, std::string> seed = {})
        : values_(std::move(seed)) {}

    // True once a call waits on the prompt; false after the generous timeout.
    bool waitUntilPrompting() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGenerousTimeout, [this] { return prompting_; });
    }
    // Locks it again: the next call waits on a prompt.
    void lock() {
        std::lock_guard lock(mutex_);
        locked_ = true;
    }
    void answer() {
        std::lock_guard lock(mutex_);
        locked_ = false;
        changed_.notify_all();
    }
    void dismiss() {
        std::lock_guard lock(mutex_);
        dismissed_ = true;
        changed_.notify_all();
    }
    // How many calls reached the store: each one would be a prompt on a locked keyring.
    std::size_t calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // What is held, read past the lock.
    std::optional<std::string> held(const std::string& key) { return values_.string(key); }

    std::optional<std::string> string(const std::string& key, std::stop_token stop) override {
        waitForPrompt(stop);
        return values_.string(key);
    }
    void set(const std::string& value, const std::string& key, std::stop_token stop) override {
        waitForPrompt(stop);
        values_.set(value, key);
    }
    void remove(const std::string& key, std::stop_token stop) override {
        waitForPrompt(stop);
        values_.remove(key);
    }

  private:
    void waitForPrompt(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        ++calls_;
        if (!locked_) {
            return;
        }
        prompting_ = true;
        changed_.notify_all();
        changed_.wait(lock, stop, [this] { return !locked_ || dismissed_; });
        prompting_ = false;
        if (!locked_) {
            return;
        }
        if (dismissed_) {
            dismissed_ = false;
            throw SecretStoreError::locked(2);
        }
        throw SecretStoreError::cancelled();
    }

    InMemorySecretStore values_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool locked_ = true;      // guarded by mutex_
    bool prompting_ = false;  // guarded by mutex_
    bool dismissed_ = false;  // guarded by mutex_
    std::size_t calls_ = 0;   // guarded by mutex_
};

}  // namespace lexmoor::testing
