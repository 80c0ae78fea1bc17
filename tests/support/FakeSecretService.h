#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace lexmoor::testing {

// A small Secret Service of the test's own on the private session bus (SecretServiceHarness
// points this process there), enough for libsecret to find, unlock and read items: one
// collection, the default, whose items are locked or not together. Unlocking answers with a
// prompt that stays open until the test answers or dismisses it, as the writer would, so a
// test can look at the application while the prompt is up.
class FakeSecretService {
  public:
    using Attributes = std::map<std::string, std::string>;

    FakeSecretService();
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService&) = delete;
    FakeSecretService& operator=(const FakeSecretService&) = delete;

    // Before start(): an item of the collection. libsecret adds "xdg:schema" to what it
    // searches for, so `attributes` carry it too.
    void addItem(Attributes attributes, std::string secret);
    void setLocked(bool locked);
    // Before start(): a locked collection shows none of its items to a search, as GNOME Keyring
    // does, instead of listing them as locked.
    void setHidesLockedItems(bool hides);
    // Serves org.freedesktop.secrets; false (with a test failure) when it could not.
    bool start();

    // Waits until a prompt is up; false after the generous timeout.
    bool waitForPrompt();
    // The writer types the password: the collection opens and the prompt completes.
    void answerPrompt();
    // The writer presses Cancel: the prompt completes dismissed, the collection stays locked.
    void dismissPrompt();
    // How often the client withdrew an open prompt (libsecret does when it is cancelled).
    int dismissCalls() const;

    struct Server;

  private:
    Server* server_;
};

}  // namespace lexmoor::testing
