// The frontmost monitor under a real window manager (openbox), with the editor in a client of
// its own and the application's floating panel on screen, as a writer's desktop has them.
// openbox leaves _NET_ACTIVE_WINDOW naming the editor's window after it is gone when no other
// window can take the focus, and the panel refuses it: the monitor must still see the editor
// leave.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrontmostApplications.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"
#include "tracking/linux/FrontmostApplicationMonitor.h"

namespace lexmoor {
namespace {

using testing::kNoWindow;
using testing::kScrivener;
using testing::kScrivenerPid;
using testing::kWriter;
using testing::kWriterPid;
using testing::Reports;
using testing::TestXClient;

// Polls `condition` until it holds or the generous timeout passes.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + testing::kGenerousTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The panel of this application, shown without taking the focus, and the editor in a client
// of its own, activated by openbox.
struct Desk {
    // Fails the calling test when openbox does not play along.
    void open(const std::string& on) {
        display = on;
        own = std::make_unique<TestXClient>(display);
        editorClient = std::make_unique<TestXClient>(display);
        ASSERT_TRUE(own->connected());
        ASSERT_TRUE(editorClient->connected());
        const xcb_window_t panel = own->createWindow("quorvane", "quorvane", 9000);
        own->refuseFocus(panel);
        own->map(panel);
        editor = editorClient->createWindow("libreoffice", "libreoffice-writer", kWriterPid);
        editorClient->map(editor);
        bringToFront(*editorClient, editor);
    }

    // Asks openbox to activate `window` and waits until it has. The focus too, since a window
    // id of a client that is gone may come back in the next one, and openbox may still name it.
    void bringToFront(TestXClient& client, xcb_window_t window) {
        client.requestActivation(window);
        ASSERT_TRUE(eventually([&] {
            return own->inputFocus() == window && own->activeWindow() == window;
        })) << "openbox did not activate the window";
    }

    void startMonitor(std::chrono::milliseconds noWindowGrace =
                          FrontmostApplicationMonitor::defaultNoWindowGrace) {
        monitor = std::make_unique<FrontmostApplicationMonitor>(testing::makeFrontmostResolver(),
                                                                display, noWindowGrace);
        monitor->setOnFrontmostChanged(
            [this](const FrontmostApplicationInfo& info) { reports.add(info); });
        monitor->start();
        ASSERT_EQ(reports.values(), std::vector<FrontmostApplicationInfo>{kWriter});
    }

    std::string display;
    std::unique_ptr<TestXClient> own;
    std::unique_ptr<TestXClient> editorClient;
    xcb_window_t editor = XCB_WINDOW_NONE;
    Reports<FrontmostApplicationInfo> reports;
    // Last, so that it stops before the clients go.
    std::unique_ptr<FrontmostApplicationMonitor> monitor;
};

TEST(ConcurrencyFrontmostUnderWindowManager, TheEditorGoingAwayLeavesNoWindowInFront) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    const struct {
        const char* name;
        std::function<void(Desk&)> goAway;
    } cases[] = {
        {"its process ends", [](Desk& desk) { desk.editorClient.reset(); }},
        {"it destroys its window", [](Desk& desk) { desk.editorClient->destroy(desk.editor); }},
        {"it withdraws its window", [](Desk& desk) { desk.editorClient->unmap(desk.editor); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        ASSERT_NO_FATAL_FAILURE(desk.open(display));
        ASSERT_NO_FATAL_FAILURE(desk.startMonitor());

        c.goAway(desk);
        ASSERT_TRUE(desk.reports.waitFor(2)) << "the editor's leaving was never reported";
        EXPECT_EQ(desk.reports.values(),
                  (std::vector<FrontmostApplicationInfo>{kWriter, kNoWindow}));
        // What a manual start or a wake reads.
        EXPECT_EQ(desk.monitor->current(), kNoWindow);
    }
}

// Closing one of the editor's two windows: openbox activates the other, and the editor never
// left the front.
TEST(ConcurrencyFrontmostUnderWindowManager, ClosingOneOfTheEditorsWindowsIsNoLeaving) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    Desk desk;
    ASSERT_NO_FATAL_FAILURE(desk.open(display));
    const xcb_window_t second =
        desk.editorClient->createWindow("libreoffice", "libreoffice-writer", kWriterPid);
    desk.editorClient->map(second);
    ASSERT_NO_FATAL_FAILURE(desk.bringToFront(*desk.editorClient, desk.editor));
    // A grace longer than any wait here, so that openbox naming the other window late makes no
    // gap: a moment without a window is reported only if the monitor took the close for the
    // editor leaving and reported it at once.
    ASSERT_NO_FATAL_FAILURE(desk.startMonitor(testing::kGenerousTimeout * 2));

    desk.editorClient->destroy(desk.editor);
    ASSERT_TRUE(eventually([&] { return desk.own->activeWindow() == second; }));
    TestXClient otherClient(display);
    const xcb_window_t other = otherClient.createWindow("scrivener", "Scrivener", kScrivenerPid);
    otherClient.map(other);
    ASSERT_NO_FATAL_FAILURE(desk.bringToFront(otherClient, other));
    ASSERT_TRUE(desk.reports.waitFor(2));
    EXPECT_EQ(desk.reports.values(), (std::vector<FrontmostApplicationInfo>{kWriter, kScrivener}));
}

}  // namespace
}  // namespace lexmoor
