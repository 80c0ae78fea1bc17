// The dashboard window on a laptop's 1366 × 768 screen with a panel along its bottom edge, on
// a real X server managed by openbox: on the first start, and with a place kept on a
// 1920 × 1200 screen, the whole frame (title bar and borders included) stays inside the free
// area, and so does the onboarding over it. The window runs in a second process of this test
// program (SmallScreenWindowProcess below), as the application would.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/AppStateHarness.h"
#include "app/CommunityHarness.h"
#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "design/ColorScheme.h"
#include "platform/PlatformHarness.h"
#include "shell/AppState.h"
#include "shell/DashboardWindow.h"
#include "shell/views/MainWindowView.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor::testing {
namespace {

using tray::DesktopProgram;
using tray::pumpUntil;

constexpr int kPanelHeight = 24;

// The laptop's desktop as a test sees it: a dock along the bottom edge that reserves its height
// (as a taskbar does), the work area the window manager derives from it, and the outer frame
// the window manager gave a client window.
class LaptopDesktop {
  public:
    explicit LaptopDesktop(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        const int width = PlatformHarness::kLaptopWidth;
        const int top = PlatformHarness::kLaptopHeight - kPanelHeight;
        panel_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, panel_, root_, 0,
                          static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
                          kPanelHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                          nullptr);
        const xcb_atom_t dock = xcb::internAtom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel_,
                            xcb::internAtom(connection_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                            1, &dock);
        const std::uint32_t strut[12] = {
            0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(width - 1)};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel_,
                            xcb::internAtom(connection_, "_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel_,
                            xcb::internAtom(connection_, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                            strut);
        xcb_map_window(connection_, panel_);
        xcb_flush(connection_);
    }
    ~LaptopDesktop() { xcb_disconnect(connection_); }
    LaptopDesktop(const LaptopDesktop&) = delete;
    LaptopDesktop& operator=(const LaptopDesktop&) = delete;

    // The first desktop's _NET_WORKAREA.
    QRect workArea() const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, root_, xcb::internAtom(connection_, "_NET_WORKAREA"),
                             XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        QRect area;
        if (reply != nullptr && xcb_get_property_value_length(reply) >= 16) {
            const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            area = QRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                         static_cast<int>(values[2]), static_cast<int>(values[3]));
        }
        std::free(reply);
        return area;
    }

    // The window's own area on the screen.
    QRect clientArea(xcb_window_t window) const { return onScreen(window); }

    // The window manager's frame around `window`: its ancestor that is a child of the root.
    QRect outerFrame(xcb_window_t window) const {
        xcb_window_t current = window;
        for (;;) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr);
            if (tree == nullptr) {
                return {};
            }
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE) {
                return onScreen(current);
            }
            current = parent;
        }
    }

  private:
    QRect onScreen(xcb_window_t window) const {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        QRect area;
        if (geometry != nullptr && at != nullptr) {
            const int border = geometry->border_width;
            area = QRect(at->dst_x - border, at->dst_y - border, geometry->width + 2 * border,
                         geometry->height + 2 * border);
        }
        std::free(geometry);
        std::free(at);
        return area;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t panel_ = XCB_WINDOW_NONE;
};

// One run of the window's process: what it shows, in which scheme, with which kept place.
struct WindowRun {
    const char* name;
    const char* content;  // "welcome" (signed out) or "dashboard" (signed in)
    const char* scheme;
    const char* savedFrame;  // none: the first start
};

TEST(SmallScreenWindow, TheFrameStaysInsideTheLaptopsWorkAreaFirstAndAfterALargerScreen) {
    qtTestApplication();
    std::string reason;
    const auto display = PlatformHarness::instance().laptopDisplay(reason);
    ASSERT_TRUE(display) << reason;
    LaptopDesktop desktop(*display);
    const QRect expectedArea(0, 0, PlatformHarness::kLaptopWidth,
                             PlatformHarness::kLaptopHeight - kPanelHeight);
    ASSERT_TRUE(pumpUntil([&] { return desktop.workArea() == expectedArea; }))
        << "openbox did not reserve the panel's strip";

    const WindowRun runs[] = {
        {"first start, signed out", "welcome", "light", nullptr},
        // A place kept on a 1920 × 1200 screen, taller and wider than this one.
        {"kept on a larger screen, signed out", "welcome", "dark", "200 140 1700 1040"},
        {"kept on a larger screen, signed in", "dashboard", "light", "200 140 1700 1040"},
        {"first start, signed in", "dashboard", "dark", nullptr},
    };
    for (const WindowRun& run : runs) {
        SCOPED_TRACE(run.name);
        QProcessEnvironment environment = DesktopProgram::desktopEnvironment(*display, {});
        environment.insert("QUORVANE_TEST_CONTENT", run.content);
        environment.insert("QUORVANE_TEST_SCHEME", run.scheme);
        if (run.savedFrame != nullptr) {
            environment.insert("QUORVANE_TEST_SAVED_FRAME", run.savedFrame);
        }
        DesktopProgram window(QCoreApplication::applicationFilePath(),
                              {"--gtest_also_run_disabled_tests",
                               "--gtest_filter=SmallScreenWindowProcess.DISABLED_OpensTheWindow"},
                              environment, false);
        ASSERT_TRUE(window.shows("window: ready\n")) << window.output().toStdString();
        const QString output = QString::fromUtf8(window.output());
        const auto idOf = [&](const char* label) -> xcb_window_t {
            const auto match =
                QRegularExpression(QString::fromLatin1(label) + " 0x([0-9a-f]+)").match(output);
            return match.hasMatch() ? xcb_window_t{match.captured(1).toUInt(nullptr, 16)}
                                    : xcb_window_t{XCB_WINDOW_NONE};
        };
        const xcb_window_t dashboard = idOf("dashboard");
        ASSERT_NE(dashboard, xcb_window_t{XCB_WINDOW_NONE}) << output.toStdString();

        // Wherever the desktop and the window settle: their last word is the one seen.
        const bool inside =
            pumpUntil([&] { return expectedArea.contains(desktop.outerFrame(dashboard)); });
        const QRect frame = desktop.outerFrame(dashboard);
        const QRect client = desktop.clientArea(dashboard);
        EXPECT_TRUE(inside) << "frame " << frame.width() << "×" << frame.height() << " at "
                            << frame.x() << "," << frame.y();
        EXPECT_GT(frame.height(), client.height()) << "no title bar: not managed";
        EXPECT_GE(client.width(), app::DashboardWindow::kMinimumContentSize.width());
        if (run.savedFrame == nullptr) {
            EXPECT_EQ(client.width(), app::DashboardWindow::kContentSize.width())
                << "shrunk where it fitted";
        }
        if (const xcb_window_t onboarding = idOf("onboarding");
            onboarding != xcb_window_t{XCB_WINDOW_NONE}) {
            EXPECT_TRUE(
                pumpUntil([&] { return expectedArea.contains(desktop.outerFrame(onboarding)); }));
        }
        QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
        QProcess import;
        QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
        onDisplay.insert("DISPLAY", QString::fromStdString(*display));
        import.setProcessEnvironment(onDisplay);
        import.start("import",
                     {"-window", "root",
                      QStringLiteral(QUORVANE_TEST_ARTIFACTS "/small-screen-%1-%2%3.png")
                          .arg(QString::fromLatin1(run.content), QString::fromLatin1(run.scheme),
                               run.savedFrame != nullptr ? QStringLiteral("-kept") : QString())});
        EXPECT_TRUE(pumpUntil([&] { return import.state() == QProcess::NotRunning; }));
    }
}

// The dashboard window as the application opens it, on the display this process was given,
// with what the environment asks for. It prints the windows' ids once they are shown.
TEST(SmallScreenWindowProcess, DISABLED_OpensTheWindow) {
    qtTestApplication();
    const bool signedIn = qgetenv("QUORVANE_TEST_CONTENT") == "dashboard";
    const bool dark = qgetenv("QUORVANE_TEST_SCHEME") == "dark";
    QApplication::setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
    std::unique_ptr<StandInAppState> account;
    AppStateHarness signedOut;
    app::AppState* state = nullptr;
    if (signedIn) {
        account = std::make_unique<StandInAppState>();
        state = &account->state();
        UserSettings settings = state->container().settings();
        settings.appearance = dark ? AppAppearance::dark : AppAppearance::light;
        ASSERT_FALSE(state->container().saveSettings(settings).has_value());
        state->refresh();
        account->harness.settle();
    } else {
        state = &signedOut.make();
        state->start();
        signedOut.settle();
    }
    if (const QByteArray saved = qgetenv("QUORVANE_TEST_SAVED_FRAME"); !saved.isEmpty()) {
        state->preferences().set(app::DashboardWindow::kFrameKey, saved.toStdString());
    }
    app::DashboardWindowHost host;
    host.setState(state);
    host.open();
    app::DashboardWindow* window = host.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto say = [](const QString& line) {
        std::fputs((line + "\n").toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    say("window: dashboard 0x" + QString::number(window->winId(), 16));
    if (auto* onboarding = window->findChild<app::views::OnboardingDialog*>()) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(onboarding));
        say("window: onboarding 0x" + QString::number(onboarding->winId(), 16));
    }
    say("window: ready");
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::testing
