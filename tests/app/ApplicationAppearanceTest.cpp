// Every window the application opens takes the scheme the writer chose (or the desktop's, with
// "system") and follows a switch while it is shown: the menu bar and its menu, the tray's
// popover, message boxes, file dialogs and the About dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/support/Contrast.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/ColorScheme.h"
#include "fakes/FakeColorSchemeSource.h"
#include "live/MenuBarPopover.h"
#include "screens/linux/FileDialogPicker.h"
#include "shell/AppState.h"
#include "shell/DashboardWindow.h"
#include "shell/views/AboutDialog.h"
#include "shell/views/ApplicationAppearance.h"

namespace lexmoor::testing {
namespace {

using app::design::ColorScheme;
using app::design::luminance;

// A pixel of the widget's own background, as it is drawn now.
double windowGroundLuminance(QWidget& widget, QPoint at = {3, 3}) {
    QCoreApplication::processEvents();
    return luminance(widget.grab().toImage().pixelColor(at));
}

// The application palette back to light for the tests after this one.
struct LightAfterwards {
    ~LightAfterwards() { QApplication::setPalette(app::design::lightPalette()); }
};

// A signed-in application whose appearance follows a desktop that starts light.
class ApplicationAppearanceTest : public ::testing::Test {
  protected:
    ApplicationAppearanceTest() { ground.settle(); }

    LightAfterwards restore;
    ScreenFixture ground;
    app::AppState& state = ground.state();
    FakeColorSchemeSource desktop{ColorScheme::light};
    app::ApplicationAppearance appearance{state, desktop};
};

void chooseAppearance(app::AppState& state, AppAppearance appearance) {
    state.changeSettings(
        [appearance](UserSettings& settings) { settings.appearance = appearance; });
    QCoreApplication::processEvents();
}

TEST_F(ApplicationAppearanceTest, EveryOpenWindowTakesTheChosenSchemeAndFollowsASwitch) {
    chooseAppearance(state, AppAppearance::light);

    app::DashboardWindow window(state);
    window.resize(1160, 800);
    window.show();
    QMenu* menu = window.menuBar()->actions().front()->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(window.mapToGlobal(QPoint(10, 30)));
    app::MenuBarPopover popover(state);
    popover.show();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvane"),
                                QStringLiteral("Something to say."), QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    app::views::AboutDialog about(QStringLiteral("0.1.0"), &window);
    about.show();
    about.showLicences();
    ASSERT_NE(about.licences(), nullptr);

    // The menu bar's empty stretch at its far end.
    const auto menuBar = [&] {
        QCoreApplication::processEvents();
        const QRect bar = window.menuBar()->geometry();
        return luminance(window.grab().toImage().pixelColor(bar.right() - 4, bar.center().y()));
    };
    const std::vector<std::pair<const char*, std::function<double()>>> windows = {
        {"menu bar", menuBar},
        {"menu", [&] { return windowGroundLuminance(*menu, QPoint(menu->width() - 5, 5)); }},
        {"popover", [&] { return windowGroundLuminance(popover, QPoint(popover.width() - 8, 8)); }},
        {"message box", [&] { return windowGroundLuminance(*box); }},
        {"about", [&] { return windowGroundLuminance(about); }},
        {"licence texts", [&] { return windowGroundLuminance(*about.licences()); }},
    };
    const auto expectScheme = [&](bool dark) {
        for (const auto& [name, probe] : windows) {
            SCOPED_TRACE(name);
            if (dark) {
                EXPECT_LT(probe(), 0.2);
            } else {
                EXPECT_GT(probe(), 0.6);
            }
        }
    };
    expectScheme(false);
    chooseAppearance(state, AppAppearance::dark);
    expectScheme(true);
    // "system" follows the desktop, both ways, while everything stays open.
    chooseAppearance(state, AppAppearance::system);
    expectScheme(false);
    desktop.set(ColorScheme::dark);
    expectScheme(true);
    // A choice of light holds against a dark desktop.
    chooseAppearance(state, AppAppearance::light);
    expectScheme(false);
    menu->close();
}

TEST_F(ApplicationAppearanceTest, FileDialogsAreOursAndShowTheChosenScheme) {
    chooseAppearance(state, AppAppearance::dark);

    QWidget owner;
    owner.show();
    app::screens::FileDialogPicker picker(&owner);
    const auto answerWith = [&](std::vector<double>& seen, bool& ours) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // A desktop's own dialog would show the desktop's scheme, not the writer's.
            ours = dialog->testOption(QFileDialog::DontUseNativeDialog);
            seen.push_back(windowGroundLuminance(*dialog));
            chooseAppearance(state, AppAppearance::light);
            seen.push_back(windowGroundLuminance(*dialog));
            chooseAppearance(state, AppAppearance::dark);
            dialog->reject();
        });
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<double> seen;
        bool ours = false;
        answerWith(seen, ours);
        if (kind == 0) {
            EXPECT_EQ(picker.chooseFolder(QStringLiteral("Folder"), QStringLiteral("Choose")),
                      std::nullopt);
        } else if (kind == 1) {
            EXPECT_EQ(picker.chooseFile(QStringLiteral("File"), QStringLiteral("Open"),
                                        ground.home(), {}),
                      std::nullopt);
        } else {
            EXPECT_EQ(picker.chooseSaveLocation(QStringLiteral("card.png")), std::nullopt);
        }
        EXPECT_TRUE(ours);
        ASSERT_EQ(seen.size(), 2U);
        EXPECT_LT(seen[0], 0.2);
        EXPECT_GT(seen[1], 0.6);
    }
}

// Every line of the About dialog, its link too, stands out from the dialog's ground by the
// measure for text (4.5:1), in the scheme it was made in and after a switch to the other.
TEST_F(ApplicationAppearanceTest, EveryTextOfTheAboutDialogIsReadableInBothSchemes) {
    chooseAppearance(state, AppAppearance::light);
    app::DashboardWindow window(state);
    app::views::AboutDialog about(QStringLiteral("0.1.0"), &window);
    about.show();
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    ASSERT_NE(about.findChild<QLabel*>(QStringLiteral("aboutLicenceLink")), nullptr);
    for (const AppAppearance chosen :
         {AppAppearance::light, AppAppearance::dark, AppAppearance::light}) {
        chooseAppearance(state, chosen);
        SCOPED_TRACE(chosen == AppAppearance::dark ? "dark" : "light");
        const QImage image = about.grab().toImage();
        const QColor ground = image.pixelColor(3, 3);
        for (const QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            const QColor ink = inkIn(image, label->geometry(), ground);
            EXPECT_GE(contrastRatio(ink, ground), 4.5)
                << ink.name().toStdString() << " on " << ground.name().toStdString();
        }
    }
}

// The shell's windows in both schemes, the dashboard at the two window sizes looked at, to be
// looked at.
TEST_F(ApplicationAppearanceTest, PicturesOfTheShellsWindowsLightAndDark) {
    app::DashboardWindow window(state);
    app::MenuBarPopover popover(state);
    app::views::AboutDialog about(QStringLiteral("0.1.0"), &window);
    QFileDialog files(&window, QStringLiteral("Choose a Folder"), ground.home().c_str());
    files.setOption(QFileDialog::DontUseNativeDialog, true);
    for (const AppAppearance chosen : {AppAppearance::light, AppAppearance::dark}) {
        chooseAppearance(state, chosen);
        const QString scheme = chosen == AppAppearance::dark ? "dark" : "light";
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
            saveArtifact(grab(window, size), QStringLiteral("shell-dashboard-window-%1x%2-%3")
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(scheme));
        }
        saveArtifact(grab(popover, popover.sizeHint()), "shell-tray-popover-" + scheme);
        saveArtifact(grab(about, about.size()), "shell-about-" + scheme);
        about.showLicences();
        saveArtifact(grab(*about.licences(), about.licences()->size()),
                     "shell-licence-texts-" + scheme);
        about.licences()->hide();
        saveArtifact(grab(files, QSize(760, 460)), "shell-file-dialog-" + scheme);
    }
}

}  // namespace
}  // namespace lexmoor::testing
