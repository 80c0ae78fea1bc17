#pragma once

#include <memory>
#include <string>

#include "service-client/SecretStoring.h"

namespace lexmoor {

// A random identifier for this installation, made on first use and kept in a secret store.
// Nothing is cached: every call reads the store. Two first calls at the same moment may each
// make one; the store keeps the one written last.
class InstallationIdentity {
  public:
    static constexpr const char* kKey = "installation-id";

    explicit InstallationIdentity(std::shared_ptr<SecretStoring> store)
        : store_(std::move(store)) {}

    // The stored UUID (stored in either letter case, returned in upper case), or a new one
    // that is stored first. A store failure is passed on; a new identifier that could not be stored
    // is lost.
    std::string installationID();

  private:
    const std::shared_ptr<SecretStoring> store_;
};

}  // namespace lexmoor
