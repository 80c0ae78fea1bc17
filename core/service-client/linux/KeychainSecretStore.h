#pragma once

#include <optional>
#include <string>

#include "service-client/SecretStoring.h"

namespace lexmoor {

// Secrets in the Secret Service (GNOME Keyring, KWallet) through libsecret: schema
// "com.quorvane.app", attributes `service` and `account` (the key), the default collection.
// With no Secret Service running every operation fails with `unavailable`: there is never a
// plain-text fallback. A locked collection is unlocked through the Secret Service's own prompt;
// when it stays locked (the prompt dismissed, or none shown) the operation fails with
// SecretStoreError::locked. Every wait on the keyring ends at once when `stop` is requested.
class KeychainSecretStore final : public SecretStoring {
  public:
    // `accessGroup` has no counterpart in the Secret Service and is ignored.
    explicit KeychainSecretStore(std::string service,
                                 std::optional<std::string> accessGroup = std::nullopt);

    // A stored value that is not UTF-8 reads as absent.
    std::optional<std::string> string(const std::string& key, std::stop_token stop = {}) override;
    void set(const std::string& value, const std::string& key, std::stop_token stop = {}) override;
    void remove(const std::string& key, std::stop_token stop = {}) override;

  private:
    const std::string service_;
};

}  // namespace lexmoor
