#include "tracking/linux/SystemSleepMonitor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"

namespace lexmoor {
namespace {

using testing::FakeBusService;
using testing::Reports;

constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// A stand-in logind on the private system bus: Inhibit hands out the write end of a pipe, so
// the test sees the inhibitor close as a hang-up on the read end it keeps.
class FakeLogind {
  public:
    explicit FakeLogind(const std::string& address)
        : service_(address, "org.freedesktop.login1", kLogindPath,
                   [this](sd_bus_message* call) { return handle(call); }) {}
    ~FakeLogind() {
        for (const int fd : readEnds_) {
            ::close(fd);
        }
    }

    bool ready() const { return service_.ready(); }

    // The read end of the n-th inhibitor (from 0), once it was handed out.
    std::optional<int> waitForInhibitor(std::size_t index) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, testing::kGenerousTimeout,
                               [&] { return readEnds_.size() > index; })) {
            return std::nullopt;
        }
        return readEnds_[index];
    }
    std::size_t inhibitCount() {
        std::lock_guard lock(mutex_);
        return readEnds_.size();
    }

    void prepareForSleep(bool sleeping) {
        service_.emitBoolean(kLogindPath, kLogindManager, "PrepareForSleep", sleeping);
    }

  private:
    int handle(sd_bus_message* call) {
        const char* member = sd_bus_message_get_member(call);
        if (std::strcmp(member, "Inhibit") == 0) {
            const char* what = nullptr;
            const char* who = nullptr;
            const char* why = nullptr;
            const char* mode = nullptr;
            if (sd_bus_message_read(call, "ssss", &what, &who, &why, &mode) < 0 ||
                std::strcmp(what, "sleep") != 0 || std::strcmp(mode, "delay") != 0) {
                return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_INVALID_ARGS, "unexpected");
            }
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) {
                return -errno;
            }
            const int result = sd_bus_reply_method_return(call, "h", ends[1]);
            ::close(ends[1]);  // the reply carried a copy
            std::lock_guard lock(mutex_);
            readEnds_.push_back(ends[0]);
            changed_.notify_all();
            return result;
        }
        if (std::strcmp(member, "Get") == 0) {
            // InhibitDelayMaxUSec: long, so only the hook's `done` ends the wait.
            return sd_bus_reply_method_return(call, "v", "t", std::uint64_t{60'000'000});
        }
        return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_UNKNOWN_METHOD, "unknown");
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> readEnds_;  // guarded by mutex_
    FakeBusService service_;     // last: its thread calls handle()
};

bool isOpen(int readEnd) {
    pollfd entry{.fd = readEnd, .events = POLLIN, .revents = 0};
    return ::poll(&entry, 1, 0) == 0;
}

bool closesSoon(int readEnd) {
    pollfd entry{.fd = readEnd, .events = POLLIN, .revents = 0};
    const int timeout = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(testing::kGenerousTimeout).count());
    return ::poll(&entry, 1, timeout) == 1 && (entry.revents & POLLHUP) != 0;
}

class ConcurrencySystemSleepMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        auto& harness = testing::PlatformHarness::instance();
        const auto system = harness.systemBus(reason);
        const auto session = system ? harness.sessionBus(reason) : std::nullopt;
        if (!system || !session) {
            FAIL() << reason;
        }
        system_ = *system;
        session_ = *session;
        logind_ = std::make_unique<FakeLogind>(system_);
        ASSERT_TRUE(logind_->ready());
        monitor_ = std::make_unique<SystemSleepMonitor>(
            SystemSleepMonitor::BusAddresses{.system = system_, .session = session_}, clock_);
        monitor_->setOnWillSleep([this](Date at) {
            EXPECT_EQ(at, clock_->now());
            events_.add("will sleep");
        });
        monitor_->setOnDidWake([this](Date) { events_.add("did wake"); });
    }

    std::string system_;
    std::string session_;
    const std::shared_ptr<MutableDateProvider> clock_ =
        std::make_shared<MutableDateProvider>(Date(1'700'000'000.0));
    // Before the monitor, so the monitor's thread has stopped before the reports go.
    Reports<std::string> events_;
    std::unique_ptr<FakeLogind> logind_;
    std::unique_ptr<SystemSleepMonitor> monitor_;
};

TEST_F(ConcurrencySystemSleepMonitor, HoldsSleepUntilTheHookIsDoneAndRetakesTheInhibitorOnWake) {
    Reports<std::function<void()>> hooks;
    monitor_->setBeforeSleepHook([&](std::function<void()> done) {
        events_.add("hook");
        hooks.add(std::move(done));
    });
    monitor_->start();
    const auto first = logind_->waitForInhibitor(0);
    ASSERT_TRUE(first);

    logind_->prepareForSleep(true);
    ASSERT_TRUE(hooks.waitFor(1));
    EXPECT_EQ(events_.values(), (std::vector<std::string>{"will sleep", "hook"}));
    EXPECT_TRUE(isOpen(*first)) << "the inhibitor is held while the engine writes";
    hooks.values()[0]();
    EXPECT_TRUE(closesSoon(*first));

    logind_->prepareForSleep(false);
    const auto second = logind_->waitForInhibitor(1);
    ASSERT_TRUE(second) << "a new inhibitor is taken on wake";
    EXPECT_EQ(events_.values(), (std::vector<std::string>{"will sleep", "hook", "did wake"}));
    EXPECT_TRUE(isOpen(*second));

    monitor_->stop();
    EXPECT_TRUE(closesSoon(*second)) << "stopping lets go of the inhibitor";
}

TEST_F(ConcurrencySystemSleepMonitor, ScreenSaverAndLogindBothReportButOtherSendersAreIgnored) {
    FakeBusService screenSaver(session_, "org.freedesktop.ScreenSaver",
                               "/org/freedesktop/ScreenSaver", nullptr);
    FakeBusService impostor(system_, "", "", nullptr);
    ASSERT_TRUE(screenSaver.ready());
    ASSERT_TRUE(impostor.ready());
    std::vector<std::string> seenAtHook;
    Reports<int> hooks;
    monitor_->setBeforeSleepHook([&](std::function<void()> done) {
        seenAtHook = events_.values();
        done();
        hooks.add(0);
    });
    monitor_->start();
    ASSERT_TRUE(logind_->waitForInhibitor(0));

    screenSaver.emitBoolean("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                            "ActiveChanged", true);
    ASSERT_TRUE(events_.waitFor(1));
    // The bus has routed the impostor's signal before logind sends its own.
    impostor.emitBoolean(kLogindPath, kLogindManager, "PrepareForSleep", true);
    impostor.roundTrip();
    logind_->prepareForSleep(true);
    ASSERT_TRUE(hooks.waitFor(1));
    EXPECT_EQ(seenAtHook, (std::vector<std::string>{"will sleep", "will sleep"}));

    screenSaver.emitBoolean("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                            "ActiveChanged", false);
    ASSERT_TRUE(events_.waitFor(3));
    EXPECT_EQ(events_.values()[2], "did wake");
}

TEST_F(ConcurrencySystemSleepMonitor, StoppingWhenNeverStartedDoesNothing) {
    monitor_->stop();
    EXPECT_EQ(logind_->inhibitCount(), 0u);
    EXPECT_EQ(events_.size(), 0u);
}

}  // namespace
}  // namespace lexmoor
