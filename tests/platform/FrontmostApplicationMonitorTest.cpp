#include "tracking/linux/FrontmostApplicationMonitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/FrontmostApplications.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"

namespace lexmoor {
namespace {

using testing::Reports;
using testing::TestXClient;

using testing::kNoWindow;
using testing::kScrivener;
using testing::kScrivenerPid;
using testing::kWriter;
using testing::kWriterPid;

// The test plays the window manager: it makes the windows and sets _NET_ACTIVE_WINDOW.
class ConcurrencyFrontmostApplicationMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        const auto found = testing::PlatformHarness::instance().display(reason);
        if (!found) {
            FAIL() << reason;
        }
        display_ = *found;
        x_ = std::make_unique<TestXClient>(display_);
        ASSERT_TRUE(x_->connected());
        writer_ = x_->createWindow("libreoffice", "libreoffice-writer", kWriterPid);
        writerSecond_ = x_->createWindow("libreoffice", "libreoffice-writer", kWriterPid);
        scrivener_ = x_->createWindow("scrivener", "Scrivener", kScrivenerPid);
        // A window named active counts only while it is shown.
        for (const xcb_window_t window : {writer_, writerSecond_, scrivener_}) {
            x_->map(window);
        }
        x_->setActiveWindow(writer_);
        x_->sync();
        monitor_ = std::make_unique<FrontmostApplicationMonitor>(testing::makeFrontmostResolver(),
                                                                 display_);
        monitor_->setOnFrontmostChanged(
            [this](const FrontmostApplicationInfo& info) { reports_.add(info); });
    }

    std::string display_;
    std::unique_ptr<TestXClient> x_;
    xcb_window_t writer_ = XCB_WINDOW_NONE;
    xcb_window_t writerSecond_ = XCB_WINDOW_NONE;
    xcb_window_t scrivener_ = XCB_WINDOW_NONE;
    Reports<FrontmostApplicationInfo> reports_;
    std::unique_ptr<FrontmostApplicationMonitor> monitor_;
};

TEST_F(ConcurrencyFrontmostApplicationMonitor, ReportsApplicationChangesNotWindowSwitches) {
    const auto caller = std::this_thread::get_id();
    std::thread::id firstReportThread;
    monitor_->setOnFrontmostChanged([&](const FrontmostApplicationInfo& info) {
        if (reports_.size() == 0) {
            firstReportThread = std::this_thread::get_id();
        }
        reports_.add(info);
    });

    monitor_->start();
    monitor_->start();  // running already: no second subscription, no second report
    ASSERT_EQ(reports_.size(), 1u) << "the application in front is reported during start()";
    EXPECT_EQ(firstReportThread, caller);

    x_->setActiveWindow(writerSecond_);  // the same application: nothing to report
    x_->setActiveWindow(scrivener_);
    ASSERT_TRUE(reports_.waitFor(2));
    x_->setActiveWindow(XCB_WINDOW_NONE);  // held until reported
    ASSERT_TRUE(reports_.waitFor(3));
    EXPECT_EQ(reports_.values(),
              (std::vector<FrontmostApplicationInfo>{kWriter, kScrivener, kNoWindow}));

    monitor_->stop();
    x_->setActiveWindow(writer_);
    x_->sync();
    EXPECT_EQ(reports_.size(), 3u) << "a stopped monitor reports nothing";
}

TEST_F(ConcurrencyFrontmostApplicationMonitor, BriefMomentWithoutActiveWindowIsNotReported) {
    monitor_->start();
    ASSERT_EQ(reports_.size(), 1u);

    // X shows no active window for a moment between two windows.
    x_->setActiveWindow(XCB_WINDOW_NONE);
    x_->setActiveWindow(writer_);
    x_->setActiveWindow(scrivener_);
    ASSERT_TRUE(reports_.waitFor(2));
    EXPECT_EQ(reports_.values(), (std::vector<FrontmostApplicationInfo>{kWriter, kScrivener}));
}

TEST_F(ConcurrencyFrontmostApplicationMonitor, WindowWithoutIdentityIsUnknownWithItsProcess) {
    const auto anonymous = x_->createWindow("", "", 777);
    x_->map(anonymous);
    monitor_->start();
    x_->setActiveWindow(anonymous);
    ASSERT_TRUE(reports_.waitFor(2));
    EXPECT_EQ(reports_.values()[1], (FrontmostApplicationInfo{.bundleIdentifier = std::nullopt,
                                                              .localizedName = "Unknown",
                                                              .processIdentifier = 777}));
}

// A window manager may name a window before it maps it, and go on naming one it unmapped.
TEST_F(ConcurrencyFrontmostApplicationMonitor, AWindowNamedActiveCountsOnlyWhileShown) {
    const auto hidden = x_->createWindow("scrivener", "Scrivener", kScrivenerPid);
    monitor_->start();
    x_->setActiveWindow(hidden);
    ASSERT_TRUE(reports_.waitFor(2));
    EXPECT_EQ(monitor_->current(), kNoWindow);

    x_->map(hidden);
    ASSERT_TRUE(reports_.waitFor(3));
    EXPECT_EQ(monitor_->current(), kScrivener);
    x_->unmap(hidden);
    ASSERT_TRUE(reports_.waitFor(4));
    EXPECT_EQ(reports_.values(),
              (std::vector<FrontmostApplicationInfo>{kWriter, kNoWindow, kScrivener, kNoWindow}));
    EXPECT_EQ(monitor_->current(), kNoWindow);
}

// A window manager may name the root while the desktop has the focus: no window in front, and
// the property is still watched afterwards.
TEST_F(ConcurrencyFrontmostApplicationMonitor, TheRootNamedActiveIsNoWindow) {
    monitor_->start();
    x_->setActiveWindow(x_->root());
    ASSERT_TRUE(reports_.waitFor(2));
    x_->setActiveWindow(scrivener_);
    ASSERT_TRUE(reports_.waitFor(3));
    EXPECT_EQ(reports_.values(),
              (std::vector<FrontmostApplicationInfo>{kWriter, kNoWindow, kScrivener}));
}

TEST_F(ConcurrencyFrontmostApplicationMonitor, CurrentFollowsTheActiveWindowProperty) {
    EXPECT_EQ(monitor_->current(), kWriter) << "current() needs no start()";
    x_->setActiveWindow(XCB_WINDOW_NONE);
    x_->sync();
    EXPECT_EQ(monitor_->current(), kNoWindow);

    // Without an EWMH window manager the property does not exist: nothing is in front.
    x_->removeActiveWindowProperty();
    x_->sync();
    EXPECT_EQ(monitor_->current(), std::nullopt);
    monitor_->start();
    EXPECT_EQ(reports_.size(), 0u);
    x_->setActiveWindow(scrivener_);
    ASSERT_TRUE(reports_.waitFor(1));
    EXPECT_EQ(reports_.values()[0], kScrivener);
}

}  // namespace
}  // namespace lexmoor
