#pragma once

#include <optional>
#include <stop_token>
#include <string>

namespace lexmoor {

// Small secrets kept outside the database, keyed by text. Operations are synchronous and may
// be called from any thread; failures throw SecretStoreError. An operation may wait on the
// desktop's keyring (a prompt to unlock or create it) for as long as the writer takes: a stop
// requested on `stop` ends that wait at once with SecretStoreError::cancelled().
class SecretStoring {
  public:
    virtual ~SecretStoring() = default;
    // Absent when nothing is stored under `key`.
    virtual std::optional<std::string> string(const std::string& key,
                                              std::stop_token stop = {}) = 0;
    // Creates the entry or replaces its value.
    virtual void set(const std::string& value, const std::string& key,
                     std::stop_token stop = {}) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void remove(const std::string& key, std::stop_token stop = {}) = 0;
};

}  // namespace lexmoor
