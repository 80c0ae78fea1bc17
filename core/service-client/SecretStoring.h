#pragma once

#include <optional>
#include <string>

namespace lexmoor {

// Small secrets kept outside the database, keyed by text. Operations are synchronous and may
// be called from any thread; failures throw SecretStoreError.
class SecretStoring {
  public:
    virtual ~SecretStoring() = default;
    // Absent when nothing is stored under `key`.
    virtual std::optional<std::string> string(const std::string& key) = 0;
    // Creates the entry or replaces its value.
    virtual void set(const std::string& value, const std::string& key) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void remove(const std::string& key) = 0;
};

}  // namespace lexmoor
