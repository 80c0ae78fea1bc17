// The flame in the dashboard window's icon: when a new image is drawn, when the application's
// icon comes back, and what the image looks like.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/TrayDesktop.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "live/DockFlameController.h"
#include "platform/PlatformHarness.h"
#include "shell/DashboardWindow.h"

namespace lexmoor::testing {
namespace {

using app::DockFlameController;

FlameState flame(double intensity, bool active) {
    FlameState state;
    state.intensity = intensity;
    state.isActive = active;
    return state;
}

TEST(DockFlame, DrawsOnlyWhenTheIntensityMovesEnoughAndOnlyWhileTheDashboardIsOpen) {
    qtTestApplication();
    // Each step: the update, whether the dashboard is open, then what the sink must have been
    // handed (none, a flame, the application's icon) and the fields after it.
    enum class Sink { nothing, flame, cleared };
    struct Step {
        double intensity;
        bool active;
        bool open;
        Sink sink;
        double lastIntensity;
        bool showing;
    };
    const std::vector<Step> steps{
        {0.50, true, false, Sink::nothing, -10, false},  // no taskbar entry: nothing
        {0.50, true, true, Sink::flame, 0.50, true},     // the first one always draws
        {0.52, true, true, Sink::nothing, 0.50, true},   // less than 0.03
        {0.54, true, true, Sink::flame, 0.54, true},
        {0.50, true, true, Sink::flame, 0.50, true},      // a fall counts as well
        {0.90, false, false, Sink::nothing, 0.50, true},  // closed: even an inactive one waits
        {0.90, false, true, Sink::cleared, -10, false},
        {0.90, false, true, Sink::nothing, -10, false},  // already the application's icon
        {0.30, true, true, Sink::flame, 0.30, true},
    };
    std::vector<QIcon> handed;
    DockFlameController controller([&](const QIcon& icon) { handed.push_back(icon); });
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        SCOPED_TRACE("step " + std::to_string(index));
        handed.clear();
        controller.update(flame(step.intensity, step.active), step.open);
        switch (step.sink) {
            case Sink::nothing:
                EXPECT_TRUE(handed.empty());
                break;
            case Sink::flame:
                ASSERT_EQ(handed.size(), 1u);
                EXPECT_FALSE(handed.front().isNull());
                break;
            case Sink::cleared:
                ASSERT_EQ(handed.size(), 1u);
                EXPECT_TRUE(handed.front().isNull());
                break;
        }
        EXPECT_DOUBLE_EQ(controller.lastIntensity(), step.lastIntensity);
        EXPECT_EQ(controller.showingFlame(), step.showing);
    }
}

TEST(DockFlame, AResetMakesTheNextOpeningDrawAgainAtTheSameIntensity) {
    qtTestApplication();
    int flames = 0;
    int cleared = 0;
    DockFlameController controller(
        [&](const QIcon& icon) { ++(icon.isNull() ? cleared : flames); });
    controller.update(flame(0.6, true), true);
    controller.reset();
    EXPECT_EQ(cleared, 1);
    EXPECT_DOUBLE_EQ(controller.lastIntensity(), -10);
    EXPECT_FALSE(controller.showingFlame());
    controller.update(flame(0.6, true), true);
    EXPECT_EQ(flames, 2);
}

TEST(DockFlame, TheWindowMadeLaterGetsTheIconKeptForItAndLosesItOnReset) {
    qtTestApplication();
    DockFlameController controller;
    controller.update(flame(0.7, true), true);
    QWidget window;
    EXPECT_TRUE(window.windowIcon().isNull() ||
                window.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());
    controller.attach(&window);
    EXPECT_EQ(window.windowIcon().availableSizes().size(), 8);
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(512, 512)));
    controller.reset();
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey())
        << "the application's icon again";
}

TEST(DockFlame, TheTileFillsEightyTwoPercentWithTransparentCorners) {
    qtTestApplication();
    const QImage image = DockFlameController::render(0.8);
    ASSERT_EQ(image.size(), QSize(512, 512));
    saveArtifact(image, "live-window-icon-flame");
    for (const QPoint corner : {QPoint(0, 0), QPoint(511, 0), QPoint(0, 511), QPoint(511, 511),
                                QPoint(50, 50), QPoint(461, 461)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    // Along the middle row the tile starts at 46.08 and ends at 465.92.
    EXPECT_EQ(qAlpha(image.pixel(45, 256)), 0);
    EXPECT_GT(qAlpha(image.pixel(46, 256)), 0);
    EXPECT_EQ(qAlpha(image.pixel(47, 256)), 255);
    EXPECT_EQ(qAlpha(image.pixel(464, 256)), 255);
    EXPECT_EQ(qAlpha(image.pixel(466, 256)), 0);
    // Smaller renders keep the proportions for the taskbar's sizes.
    const QImage small = DockFlameController::render(0.8, 32);
    EXPECT_EQ(qAlpha(small.pixel(0, 16)), 0);
    EXPECT_EQ(qAlpha(small.pixel(16, 16)), 255);
}

TEST(DockFlame, TheDashboardWindowIsHandedOverWhenMadeBeforeItShows) {
    ScreenFixture ground;
    app::DashboardWindowHost host;
    host.setState(&ground.state());
    int made = 0;
    bool shownWhenMade = true;
    host.setOnWindowMade([&](QWidget& window) {
        ++made;
        shownWhenMade = window.isVisible();
        EXPECT_EQ(window.objectName(), "dashboard");
    });
    host.open();
    host.close();
    host.open();
    EXPECT_EQ(made, 1) << "the window is made once";
    EXPECT_FALSE(shownWhenMade);
}

// What xprop prints of a window's _NET_WM_ICON: one "Icon (w x h):" line per image.
QString iconSizes(const std::string& display, const QString& window) {
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    xprop.setProcessEnvironment(environment);
    // Long enough for every image, 512 x 512 included.
    xprop.start("xprop", {"-len", "4000000", "-id", window, "_NET_WM_ICON"});
    QByteArray printed;
    QObject::connect(&xprop, &QProcess::readyReadStandardOutput,
                     [&] { printed += xprop.readAllStandardOutput(); });
    tray::pumpUntil([&] { return xprop.state() == QProcess::NotRunning; });
    printed += xprop.readAllStandardOutput();
    QStringList sizes;
    const QRegularExpression icon("Icon \\(\\d+ x \\d+\\):");
    for (auto match = icon.globalMatch(QString::fromUtf8(printed)); match.hasNext();) {
        sizes << match.next().captured(0);
    }
    return sizes.join(' ');
}

TEST(DockFlameOnTheDesktop, TheWindowIconGetsTheFlameAtEverySizeAndLosesItOnReset) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    qtTestApplication();
    QProcess child;
    child.setProcessEnvironment(tray::DesktopProgram::desktopEnvironment(display, {}));
    QByteArray output;
    QObject::connect(&child, &QProcess::readyReadStandardOutput,
                     [&] { output += child.readAllStandardOutput(); });
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=DockFlameProcess.DISABLED_DrawsTheFlameUntilKilled"});
    ASSERT_TRUE(tray::pumpUntil([&] { return output.contains("icon: window "); }));
    const QString window =
        QString::fromUtf8(output).section("icon: window ", 1).section('\n', 0, 0);

    QString sizes;
    EXPECT_TRUE(tray::pumpUntil([&] {
        sizes = iconSizes(display, window);
        return sizes.contains("Icon (512 x 512):");
    })) << sizes.toStdString();
    for (const char* size :
         {"Icon (16 x 16):", "Icon (32 x 32):", "Icon (48 x 48):", "Icon (256 x 256):"}) {
        EXPECT_TRUE(sizes.contains(size)) << size;
    }

    child.write("reset\n");
    ASSERT_TRUE(tray::pumpUntil([&] { return output.contains("icon: reset"); }));
    // The flame goes; what stands is the application's icon (here the toolkit's default).
    EXPECT_TRUE(tray::pumpUntil([&] {
        sizes = iconSizes(display, window);
        return !sizes.contains("Icon (512 x 512):") && !sizes.contains("Icon (256 x 256):");
    })) << sizes.toStdString();
    child.kill();
    child.waitForFinished();
}

// A window on the display this process was given, its icon drawn by the flame; "reset" on
// standard input resets the flame.
TEST(DockFlameProcess, DISABLED_DrawsTheFlameUntilKilled) {
    qtTestApplication();
    QWidget window;
    window.setWindowTitle("dashboard");
    window.resize(300, 200);
    DockFlameController controller;
    controller.update(flame(0.7, true), true);
    controller.attach(&window);
    window.show();
    std::fputs(
        ("icon: window 0x" + QString::number(window.winId(), 16) + "\n").toUtf8().constData(),
        stdout);
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
            controller.reset();
            std::fputs("icon: reset\n", stdout);
            std::fflush(stdout);
        }
    });
    QCoreApplication::exec();
}

}  // namespace
}  // namespace lexmoor::testing
