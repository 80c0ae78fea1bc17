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
//
// Tests of the application's windows ask for the desktop display instead: a second Xvfb with a
// screen the dashboard fits on, managed by openbox, started only when first asked for so the
// platform tests keep their bare 640 x 480 server.
class PlatformHarness {
  public:
    static constexpr int kDesktopWidth = 1600;
    static constexpr int kDesktopHeight = 1000;
    static constexpr int kLaptopWidth = 1366;
    static constexpr int kLaptopHeight = 768;

    static PlatformHarness& instance();

    // ":N".
    std::optional<std::string> display(std::string& reason);
    // ":N", kDesktopScreen large, once openbox manages it.
    std::optional<std::string> desktopDisplay(std::string& reason);
    // ":N", a laptop's 1366 x 768 screen, once openbox manages it: a display of its own, for
    // tests that put panels on it or need its small size.
    std::optional<std::string> laptopDisplay(std::string& reason);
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

    enum class Kind { xServer, bus };

    Server& startOnce(Server& server, const char* program, Kind kind,
                      const std::string& screen = "640x480x24");
    void startWindowManager(Server& server, const std::string& display);

    Server xvfb_;
    Server desktopXvfb_;
    Server windowManager_;
    Server laptopXvfb_;
    Server laptopWindowManager_;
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

// Binds the desktop display, or fails the test with the reason.
#define LEXMOOR_REQUIRE_DESKTOP_DISPLAY(name)                                         \
    std::string name##Reason;                                                         \
    const auto name##Found =                                                          \
        ::lexmoor::testing::PlatformHarness::instance().desktopDisplay(name##Reason); \
    if (!name##Found) {                                                               \
        FAIL() << name##Reason;                                                       \
    }                                                                                 \
    const std::string name = *name##Found

// Binds the private bus the getter names, or fails the test with the reason.
#define LEXMOOR_REQUIRE_BUS(name, getter)                                                          \
    std::string name##Reason;                                                                      \
    const auto name##Found = ::lexmoor::testing::PlatformHarness::instance().getter(name##Reason); \
    if (!name##Found) {                                                                            \
        FAIL() << name##Reason;                                                                    \
    }                                                                                              \
    const std::string name = *name##Found
