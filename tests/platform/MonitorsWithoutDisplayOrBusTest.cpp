#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "fakes/CapturingLogSink.h"
#include "fakes/FakeApplicationIdentityResolver.h"
#include "fakes/RecordingExecutor.h"
#include "tracking/linux/DBusNotificationProbe.h"
#include "tracking/linux/FrontmostApplicationMonitor.h"
#include "tracking/linux/GlobalHotkey.h"
#include "tracking/linux/SystemSleepMonitor.h"
#include "tracking/linux/XScreenSaverIdleProvider.h"

namespace lexmoor {
namespace {

// Sets or clears an environment variable for one test; restored afterwards. Used before any
// thread of the test starts.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::size_t entriesContaining(const fakes::CapturingLogSink& sink, const std::string& text) {
    std::size_t count = 0;
    for (const auto& entry : sink.entries()) {
        if (entry.message.find(text) != std::string::npos) {
            EXPECT_EQ(entry.category, "tracking") << entry.message;
            ++count;
        }
    }
    return count;
}

// As under Wayland without XWayland, or in a session without D-Bus.
TEST(ConcurrencyMonitorsWithoutDisplayOrBus, StartReportNothingAndLogOnce) {
    const ScopedEnvironment display("DISPLAY", nullptr);
    const ScopedEnvironment system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system");
    const ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session");
    const fakes::CapturingLogSink::Scope logs;

    FrontmostApplicationMonitor frontmost(std::make_shared<fakes::FakeApplicationIdentityResolver>(
        std::map<std::string, ResolvedApplicationIdentity>{}));
    int reports = 0;
    frontmost.setOnFrontmostChanged([&](const FrontmostApplicationInfo&) { ++reports; });
    frontmost.start();
    EXPECT_EQ(frontmost.current(), std::nullopt);
    frontmost.stop();
    frontmost.start();
    frontmost.stop();
    EXPECT_EQ(reports, 0);

    // The idle time counts from its making: 0 would look like constant typing.
    const XScreenSaverIdleProvider idle;
    const double first = idle.secondsSinceLastInput();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(idle.secondsSinceLastInput(), first);

    const auto executor = std::make_shared<fakes::RecordingExecutor>();
    GlobalHotkey hotkey(executor);
    EXPECT_FALSE(hotkey.register_(0x6b, 4096));
    EXPECT_FALSE(hotkey.register_(0x6b, 4096));
    EXPECT_FALSE(hotkey.isRegistered());

    SystemSleepMonitor sleep;
    int sleepReports = 0;
    sleep.setOnWillSleep([&](Date) { ++sleepReports; });
    sleep.setOnDidWake([&](Date) { ++sleepReports; });
    sleep.start();
    sleep.stop();  // joins, so its first round (where it connects) is over
    sleep.start();
    sleep.stop();
    EXPECT_EQ(sleepReports, 0);

    EXPECT_EQ(DBusNotificationProbe().probe(), DBusNotificationProbe::Result::noServer);

    const auto& sink = logs.sink();
    EXPECT_EQ(entriesContaining(sink, "Frontmost application unavailable"), 1u);
    EXPECT_EQ(entriesContaining(sink, "Idle time unavailable"), 1u);
    EXPECT_EQ(entriesContaining(sink, "Global hotkey unavailable"), 1u);
    EXPECT_EQ(entriesContaining(sink, "Sleep monitor"), 1u);
    EXPECT_EQ(executor->pendingCount(), 0u);
}

}  // namespace
}  // namespace lexmoor
