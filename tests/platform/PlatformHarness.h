#pragma once

#include <optional>
#include <string>

namespace lexmoor::testing {

// A private X server and two private message buses for the platform tests, started at first
// use and stopped when the test program ends: Xvfb (found through -displayfd) and two
// dbus-daemons, one standing in for the system bus and one for the session bus. Each getter
// answers absent, and `reason` says why, naming the program, when it is not on PATH or did
// not start. tools/install-deps.sh installs them all, so the tests then fail rather than
// skip: a machine without them would otherwise pass with no platform coverage at all.
class PlatformHarness {
  public:
    static PlatformHarness& instance();

    // ":N".
    std::optional<std::string> display(std::string& reason);
    // "unix:path=...".
    std::optional<std::string> systemBus(std::string& reason);
    std::optional<std::string> sessionBus(std::string& reason);

    void stopAll();

  private:
    struct Server {
        int pid = -1;
        std::optional<std::string> address;
        std::string failure;
        bool tried = false;
    };

    Server& startOnce(Server& server, const char* program, bool isXServer);

    Server xvfb_;
    Server systemBus_;
    Server sessionBus_;
};

}  // namespace lexmoor::testing

// Binds the private display, or fails the test with the reason.
#define LEXMOOR_REQUIRE_DISPLAY(name)                                          \
    std::string name##Reason;                                                  \
    const auto name##Found =                                                   \
        ::lexmoor::testing::PlatformHarness::instance().display(name##Reason); \
    if (!name##Found) {                                                        \
        FAIL() << name##Reason;                                                \
    }                                                                          \
    const std::string name = *name##Found

// Binds the private bus the getter names, or fails the test with the reason.
#define LEXMOOR_REQUIRE_BUS(name, getter)                                                          \
    std::string name##Reason;                                                                      \
    const auto name##Found = ::lexmoor::testing::PlatformHarness::instance().getter(name##Reason); \
    if (!name##Found) {                                                                            \
        FAIL() << name##Reason;                                                                    \
    }                                                                                              \
    const std::string name = *name##Found
