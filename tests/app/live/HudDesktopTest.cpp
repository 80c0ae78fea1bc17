// The floating panels on a real X server managed by openbox: where they stand, the hints the
// window manager reads, that clicking and dragging them never takes the focus from the writing
// application, and how their corners look with and without a compositor. The panels run in a
// second process of this test program (PanelsProcess below), as the application would.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "live/HUDController.h"
#include "live/LiveActions.h"
#include "live/QtScreenProvider.h"
#include "live/WritingIslandController.h"
#include "platform/PlatformHarness.h"
#include "shell/AppState.h"
#include "shell/TimerScheduler.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor::testing {
namespace {

using tray::DesktopProgram;
using tray::pumpUntil;

constexpr std::uint32_t kRootColour = 0x3366AA;

// What an X tool prints for `arguments` on `display`.
QString tool(const std::string& display, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    pumpUntil([&] { return process.state() == QProcess::NotRunning; });
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A window's place on the screen, as xwininfo reports it; empty while it is not viewable.
QRect placeOf(const std::string& display, const QString& window) {
    const QString info = tool(display, "xwininfo", {"-id", window});
    if (!info.contains("IsViewable")) {
        return {};
    }
    const auto number = [&](const char* label) {
        const QRegularExpression pattern(QString::fromUtf8(label) + ":\\s+(-?\\d+)");
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

QString activeWindow(const std::string& display) {
    return tool(display, "xprop", {"-root", "_NET_ACTIVE_WINDOW"}).trimmed();
}

// The root window painted one colour, so what shows through the panels' corners is known: its
// background, and the pixmap a compositor paints the root with (_XROOTPMAP_ID). The connection
// stays open for the test, keeping the pixmap alive.
class PaintedRoot {
  public:
    explicit PaintedRoot(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t root = screen->root;
        const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, screen->root_depth, pixmap, root, 1, 1);
        const xcb_gcontext_t gc = xcb_generate_id(connection_);
        xcb_create_gc(connection_, gc, pixmap, XCB_GC_FOREGROUND, &kRootColour);
        const xcb_rectangle_t whole{0, 0, 1, 1};
        xcb_poly_fill_rectangle(connection_, pixmap, gc, 1, &whole);
        xcb_change_window_attributes(connection_, root, XCB_CW_BACK_PIXMAP, &pixmap);
        const xcb_atom_t rootPixmap = xcb::internAtom(connection_, "_XROOTPMAP_ID");
        if (rootPixmap != XCB_ATOM_NONE) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root, rootPixmap,
                                XCB_ATOM_PIXMAP, 32, 1, &pixmap);
        }
        xcb_clear_area(connection_, 0, root, 0, 0, 0, 0);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~PaintedRoot() { xcb_disconnect(connection_); }
    PaintedRoot(const PaintedRoot&) = delete;
    PaintedRoot& operator=(const PaintedRoot&) = delete;

  private:
    xcb_connection_t* connection_;
};

// Whether a compositing manager owns the screen's selection.
bool compositorRunning(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const xcb_atom_t selection = xcb::internAtom(connection, "_NET_WM_CM_S0");
    bool owned = false;
    if (selection != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    xcb_disconnect(connection);
    return owned;
}

QImage screenshot(const std::string& display, const QString& name) {
    const QString path = artifactsFolder() + "/" + name + ".png";
    tool(display, "import", {"-window", "root", path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb actual, QRgb wanted, int tolerance = 12) {
    return std::abs(qRed(actual) - qRed(wanted)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(wanted)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(wanted)) <= tolerance;
}

// The panels' process on the desktop display and the windows it printed.
struct PanelsOnDesktop {
    explicit PanelsOnDesktop(const std::string& display)
        : display(display),
          process(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests",
                   "--gtest_filter=PanelsProcess.DISABLED_ShowsThePanelsUntilKilled"},
                  display) {
        if (!process.shows("panels: ready\n")) {
            return;
        }
        const QRegularExpression ids(
            "hud (0x[0-9a-f]+) island (0x[0-9a-f]+) buttons (\\d+) (\\d+) (\\d+) (\\d+)");
        const auto match = ids.match(QString::fromUtf8(process.output()));
        hud = match.captured(1);
        island = match.captured(2);
        firstButton = QPoint(match.captured(3).toInt(), match.captured(4).toInt());
        secondButton = QPoint(match.captured(5).toInt(), match.captured(6).toInt());
        pumpUntil([&] {
            return !placeOf(display, hud).isEmpty() && !placeOf(display, island).isEmpty();
        });
    }
    QRect hudPlace() const { return placeOf(display, hud); }
    QRect islandPlace() const { return placeOf(display, island); }
    void click(QPoint at) {
        tool(display, "xdotool",
             {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    std::string display;
    DesktopProgram process;
    QString hud;
    QString island;
    // The centres of the card's two buttons, in the panel.
    QPoint firstButton;
    QPoint secondButton;
};

#define LEXMOOR_REQUIRE_PANELS(panels, display)             \
    PanelsOnDesktop panels(display);                        \
    if (panels.hud.isEmpty()) {                             \
        FAIL() << "the panels' process did not show them: " \
               << panels.process.output().toStdString();    \
    }

TEST(PanelsOnTheDesktop, StandInTheirPlacesWithTheHintsOfFloatingTools) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    qtTestApplication();
    LEXMOOR_REQUIRE_PANELS(panels, display);

    // No panel on this desktop: the free area is the whole 1600 × 1000 screen.
    EXPECT_EQ(panels.hudPlace(), QRect(1600 - 320 - 24, 24, 320, 90));
    const QRect island = panels.islandPlace();
    const int wing = (island.width() - 190) / 2;
    EXPECT_GE(wing, 30);
    EXPECT_LE(wing, 96);
    EXPECT_EQ(island, QRect(800 - (190 + 2 * wing) / 2, 0, 190 + 2 * wing, 32 + 3))
        << "a sprint runs: the band and the bar";

    // Openbox has no STICKY state: it drops it and keeps the window on every desktop through
    // _NET_WM_DESKTOP, checked below. A manager that knows the state keeps it.
    const bool knowsSticky =
        tool(display, "xprop", {"-root", "_NET_SUPPORTED"}).contains("_NET_WM_STATE_STICKY");
    for (const QString& window : {panels.hud, panels.island}) {
        SCOPED_TRACE(window.toStdString());
        const QString properties = tool(display, "xprop", {"-id", window});
        for (const char* state :
             {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            EXPECT_TRUE(properties.contains(state)) << state << "\n" << properties.toStdString();
        }
        EXPECT_EQ(properties.contains("_NET_WM_STATE_STICKY"), knowsSticky);
        EXPECT_TRUE(properties.contains("Client accepts input or input focus: False"))
            << properties.toStdString();
        EXPECT_TRUE(properties.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295"))
            << properties.toStdString();
    }
}

TEST(PanelsOnTheDesktop, ClicksAndADragLeaveTheFocusWithTheWritingApplication) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    qtTestApplication();
    LEXMOOR_REQUIRE_PANELS(panels, display);
    const QString before = activeWindow(display);
    DesktopProgram writer("xmessage", {"-geometry", "+200+600", "the writing application"},
                          display);
    ASSERT_TRUE(writer.started()) << "x11-utils installs xmessage";
    QString focused;
    ASSERT_TRUE(pumpUntil([&] {
        focused = activeWindow(display);
        return focused != before && !focused.endsWith("0x0");
    })) << focused.toStdString();

    const QRect island = panels.islandPlace();
    // The bar's strip below the band is not a button; the band opens the dashboard.
    panels.click(QPoint(island.center().x(), island.bottom() - 1));
    panels.click(QPoint(island.center().x(), island.top() + 16));
    ASSERT_TRUE(panels.process.shows("island: open 1\n"));
    EXPECT_FALSE(panels.process.output().contains("island: open 2"));
    EXPECT_EQ(activeWindow(display), focused);

    // The card's background, then Cancel (the second button), then Pause (the first one).
    const QRect hud = panels.hudPlace();
    panels.click(hud.topLeft() + QPoint(160, 20));
    panels.click(hud.topLeft() + panels.secondButton);
    ASSERT_TRUE(panels.process.shows("sprint: off\n"));
    EXPECT_EQ(activeWindow(display), focused);
    ASSERT_TRUE(pumpUntil([&] { return panels.islandPlace().height() == 32; }))
        << "the bar's room goes with the sprint";
    panels.click(hud.topLeft() + panels.firstButton);
    ASSERT_TRUE(panels.process.shows("tracking: paused\n"))
        << panels.process.output().toStdString();
    EXPECT_EQ(activeWindow(display), focused);

    // Dragged by its background: the window manager moves it until the button comes up.
    const QPoint grip = hud.topLeft() + QPoint(160, 20);
    tool(display, "xdotool",
         {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    QPoint pointer = grip;
    const bool moved = pumpUntil([&] {
        pointer -= QPoint(10, -10);
        tool(display, "xdotool",
             {"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});
        return panels.hudPlace().topLeft() != hud.topLeft();
    });
    tool(display, "xdotool", {"mouseup", "1"});
    EXPECT_TRUE(moved);
    EXPECT_EQ(activeWindow(display), focused);
}

void expectCornersShowTheRoot(const QImage& screen, const QRect& hud, const QRect& island) {
    const QRgb root = kRootColour | 0xFF000000u;
    ASSERT_TRUE(near(screen.pixel(20, 500), root)) << std::hex << screen.pixel(20, 500);
    for (const QPoint point : {hud.topLeft() + QPoint(160, 3), hud.topLeft() + QPoint(1, 13),
                               hud.topLeft() + QPoint(318, 13), island.bottomLeft() + QPoint(1, -1),
                               island.bottomRight() + QPoint(-1, -1)}) {
        EXPECT_TRUE(near(screen.pixel(point), root))
            << point.x() << "," << point.y() << ": " << std::hex << screen.pixel(point);
    }
}

TEST(PanelsOnTheDesktop, WithoutACompositorTheCornersShowTheRootNotBlack) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    qtTestApplication();
    const PaintedRoot root(display);
    LEXMOOR_REQUIRE_PANELS(panels, display);
    const QRect hud = panels.hudPlace();
    QImage screen;
    // A window is viewable before its process has painted it; until then the root shows through.
    const bool cardPainted = pumpUntil([&] {
        screen = screenshot(display, "live-panels-no-compositor");
        return !screen.isNull() && !near(screen.pixel(hud.center()), kRootColour | 0xFF000000u);
    });
    ASSERT_FALSE(screen.isNull()) << "imagemagick's import is installed by install-deps";
    ASSERT_TRUE(cardPainted) << "the card";
    expectCornersShowTheRoot(screen, hud, panels.islandPlace());
}

TEST(PanelsOnTheDesktop, UnderACompositorTheCardIsTranslucentWithItsShadow) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    qtTestApplication();
    const PaintedRoot root(display);
    DesktopProgram compositor("xcompmgr", {}, display);
    ASSERT_TRUE(compositor.started()) << "xcompmgr is installed by tools/install-deps.sh";
    ASSERT_TRUE(pumpUntil([&] { return compositorRunning(display); }));
    LEXMOOR_REQUIRE_PANELS(panels, display);
    const QRect hud = panels.hudPlace();
    QImage screen;
    // The compositor paints the root a moment after the windows map.
    ASSERT_TRUE(pumpUntil([&] {
        screen = screenshot(display, "live-panels-compositor");
        return !screen.isNull() && !near(screen.pixel(hud.center()), kRootColour | 0xFF000000u);
    }));
    expectCornersShowTheRoot(screen, hud, panels.islandPlace());
    // The translucent card lets the blue through; the shadow darkens the root below the card.
    const QRgb card = screen.pixel(hud.topLeft() + QPoint(100, 14));
    EXPECT_GT(qBlue(card), qRed(card)) << std::hex << card;
    const QRgb shadow = screen.pixel(hud.topLeft() + QPoint(160, 82));
    EXPECT_LT(qBlue(shadow), 0xAA - 8) << std::hex << shadow;
}

// The panels of a signed-in state in a running sprint, on the display this process was given.
// It prints their windows, then what their clicks did.
TEST(PanelsProcess, DISABLED_ShowsThePanelsUntilKilled) {
    ScreenFixture ground;
    app::AppState& state = ground.state();
    app::LiveActions(state).startSprint(25);
    ground.settle();
    const auto say = [](const QString& line) {
        std::fputs((line + "\n").toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    auto screens = std::make_shared<app::QtScreenProvider>();
    auto hints = app::PanelDesktopHints::forApplication();
    app::HUDController hud(screens, hints, ground.harness().preferences,
                           std::make_shared<app::TimerScheduler>());
    hud.setState(&state);
    app::WritingIslandController island(screens, hints);
    island.setState(&state);
    int opens = 0;
    island.setOnOpenDashboard([&] { say("island: open " + QString::number(++opens)); });
    island.setSprintActive(true);
    hud.update(true);
    island.show();
    const auto centre = [&](QWidget& button) {
        const QPoint at = button.mapTo(hud.panel(), button.rect().center());
        return QString::number(at.x()) + " " + QString::number(at.y());
    };
    say("panels: hud 0x" + QString::number(hud.panel()->winId(), 16) + " island 0x" +
        QString::number(island.panel()->winId(), 16) + " buttons " +
        centre(hud.panel()->firstButton()) + " " + centre(hud.panel()->secondButton()));
    say("panels: ready");

    QObject::connect(&hud.panel()->firstButton(), &QAbstractButton::clicked,
                     [&] { say("hud: first " + hud.panel()->firstButton().toolTip()); });
    QObject::connect(&hud.panel()->secondButton(), &QAbstractButton::clicked,
                     [&] { say("hud: second " + hud.panel()->secondButton().toolTip()); });
    bool sprinting = true;
    QObject::connect(&state.sprint(), &app::SprintModel::snapshotChanged, [&] {
        if (sprinting && !state.sprint().snapshot().isActive) {
            sprinting = false;
            island.setSprintActive(false);
            island.show();
            // The sprint's session may end with it; the panel then follows a new one, as it
            // would when the writer starts again.
            if (!state.tracking().snapshot().isSessionOpen()) {
                app::LiveActions(state).startSession();
            }
            say("sprint: off");
        }
    });
    bool paused = false;
    QObject::connect(&state.tracking(), &app::TrackingModel::snapshotChanged, [&] {
        if (!paused && state.tracking().snapshot().state == SessionState::paused) {
            paused = true;
            say("tracking: paused");
        }
    });
    QTimer settle;
    QObject::connect(&settle, &QTimer::timeout, [&] { ground.settle(); });
    settle.start(20);
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::testing
