#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/TemporaryFolder.h"

namespace lexmoor::testing {

// A real Secret Service for one test: gnome-keyring-daemon on the private session bus of the
// platform harness, with HOME and the XDG folders in a temporary folder of this test process,
// so parallel test processes never share a keyring. This process is pointed at that bus too.
// A missing program fails the test; nothing is skipped.
class SecretServiceHarness {
  public:
    SecretServiceHarness();
    ~SecretServiceHarness();
    SecretServiceHarness(const SecretServiceHarness&) = delete;
    SecretServiceHarness& operator=(const SecretServiceHarness&) = delete;

    // Starts the daemon and waits until it serves org.freedesktop.secrets. With `unlock` the
    // login keyring is created or opened with the test password; without, it stays locked.
    // False (with a test failure) when it did not come up.
    bool startDaemon(bool unlock);
    // Ends the daemon by its process id and waits for it.
    void stopDaemon();

    bool busReady() const { return busAddress_.has_value(); }
    const std::filesystem::path& home() const { return folder_.path(); }
    // Whether any file under HOME holds `bytes`.
    bool anyFileHolds(const std::string& bytes) const;
    // What `secret-tool lookup service <service> account <key>` prints: the item as another
    // program on the desktop sees it ("" when there is none).
    static std::string lookupWithSecretTool(const std::string& service, const std::string& key);

  private:
    TemporaryFolder folder_;
    std::optional<std::string> busAddress_;
    int daemon_ = -1;
};

}  // namespace lexmoor::testing
