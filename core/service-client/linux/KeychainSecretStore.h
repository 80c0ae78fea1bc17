#pragma once

#include <optional>
#include <string>

#include "service-client/SecretStoring.h"

namespace lexmoor {

// Secrets in the Secret Service (GNOME Keyring, KWallet) through libsecret: schema
// "com.quorvane.app", attributes `service` and `account` (the key), the default collection.
// With no Secret Service running every operation fails with `unavailable`: there is never a
// plain-text fallback. A locked collection that cannot be unlocked fails too.
class KeychainSecretStore final : public SecretStoring {
  public:
    // `accessGroup` has no counterpart in the Secret Service and is ignored.
    explicit KeychainSecretStore(std::string service,
                                 std::optional<std::string> accessGroup = std::nullopt);

    // A stored value that is not UTF-8 reads as absent.
    std::optional<std::string> string(const std::string& key) override;
    void set(const std::string& value, const std::string& key) override;
    void remove(const std::string& key) override;

  private:
    const std::string service_;
};

}  // namespace lexmoor
