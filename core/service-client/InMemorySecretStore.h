#pragma once

#include <map>
#include <mutex>

#include "service-client/SecretStoring.h"

namespace lexmoor {

// Secrets in memory only, gone with the object; never fails.
class InMemorySecretStore final : public SecretStoring {
  public:
    explicit InMemorySecretStore(std::map<std::string, std::string> seed = {})
        : storage_(std::move(seed)) {}

    std::optional<std::string> string(const std::string& key, std::stop_token = {}) override {
        std::lock_guard guard(lock_);
        const auto found = storage_.find(key);
        return found == storage_.end() ? std::nullopt : std::optional(found->second);
    }
    void set(const std::string& value, const std::string& key, std::stop_token = {}) override {
        std::lock_guard guard(lock_);
        storage_[key] = value;
    }
    void remove(const std::string& key, std::stop_token = {}) override {
        std::lock_guard guard(lock_);
        storage_.erase(key);
    }

  private:
    std::mutex lock_;
    std::map<std::string, std::string> storage_;  // guarded by lock_
};

}  // namespace lexmoor
