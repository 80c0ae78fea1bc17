// The keyboard's tour of the screens where a writer sets Quorvane up: the Settings page of the
// Account hub, the onboarding over the window (every step, its list of applications long with
// every desktop editor installed) and the "Add Application" sheet, in 1280 × 800 and
// 1366 × 768 windows, light and dark. On each, every control Tab reaches shows a focus ring
// that reads (tabStopsWithoutVisibleFocus) and Tab follows the reading order, Shift+Tab the
// same chain back (tabOrderOutOfReadingOrder). Pictures of chosen controls focused by Tab are
// kept as focus-sweep-*.png among the test artifacts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/OnboardingView.h"
#include "service-client/AccountService.h"
#include "shell/views/HubView.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"
#include "tracking/AdapterRegistry.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::SidebarSection;
using app::settings::SettingsView;
using app::views::MainWindowView;
using app::views::ScreenRegistry;

enum class Screen { settings, onboarding, picker };

struct SweepCase {
    Screen screen;
    QSize window;
    AppAppearance appearance;
};

QString screenName(Screen screen) {
    switch (screen) {
        case Screen::settings:
            return QStringLiteral("settings");
        case Screen::onboarding:
            return QStringLiteral("onboarding");
        case Screen::picker:
            return QStringLiteral("add-application");
    }
    return {};
}

QString caseName(const SweepCase& c) {
    return QStringLiteral("%1-%2x%3-%4")
        .arg(screenName(c.screen))
        .arg(c.window.width())
        .arg(c.window.height())
        .arg(c.appearance == AppAppearance::dark ? QStringLiteral("dark")
                                                 : QStringLiteral("light"));
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
    }
}

void useAppearance(AppState& state, AppAppearance appearance) {
    UserSettings settings = state.container().settings();
    settings.appearance = appearance;
    ASSERT_FALSE(state.container().saveSettings(settings).has_value());
    state.refresh();
    settle();
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

// Both checks over `area`, then a picture of its window with each of `pictured` (object
// names) focused by Tab, as a writer sees it.
void sweep(QWidget& area, const QString& name, const QStringList& pictured) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(tabStopsWithoutVisibleFocus(area), std::vector<std::string>{});
    EXPECT_EQ(tabOrderOutOfReadingOrder(area), std::vector<std::string>{});
    for (const QString& control : pictured) {
        auto* target = area.findChild<QWidget*>(control);
        ASSERT_NE(target, nullptr) << control.toStdString();
        tabTo(*target);
        ASSERT_TRUE(target->hasFocus()) << control.toStdString();
        scrollIntoSight(*target);
        saveArtifact(renderOpaque(*area.window()),
                     QStringLiteral("focus-sweep-%1-%2").arg(name, control));
    }
}

// The Settings page in the Account hub of a shown window, with applications added and more
// installed, and the "Add Application" sheet it opens.
struct SettingsRig {
    explicit SettingsRig(const SweepCase& c) {
        AppState& state = ground.state();
        if (state.isOnboardingPresented()) {
            state.completeOnboarding();
        }
        auto& locator = ground.harness().locator.backend();
        for (const auto& [id, name] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"org.gnome.gedit", "gedit"},
                 {"org.kde.kate", "Kate"},
                 {"abiword", "AbiWord"},
                 {"org.xfce.mousepad", "Mousepad"},
                 {"focuswriter", "FocusWriter"}}) {
            locator.install(id, {std::string("/usr/share/applications/") + id + ".desktop", name});
        }
        for (const auto& [id, name] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"org.gnome.gedit", "gedit"}, {"org.kde.kate", "Kate"}, {"abiword", "AbiWord"}}) {
            EXPECT_TRUE(app::settings::recordApplication(state, {id, name, AdapterType::generic}));
        }
        ground.harness().urlOpener->starts = false;
        useAppearance(state, c.appearance);
        ScreenRegistry screens = ScreenRegistry::standard();
        screens.add(SidebarSection::settings, [this](AppState& shown) {
            return app::views::Screen{
                new SettingsView(shown, SettingsView::Dependencies{revealer, keysyms, picker}), {}};
        });
        window = std::make_unique<MainWindowView>(state, screens);
        window->resize(c.window);
        showActive(*window);
        state.setSelectedSection(SidebarSection::settings);
        settle();
    }

    SettingsView* page() const { return window->findChild<SettingsView*>(); }

    ScreenFixture ground;
    std::shared_ptr<fakes::FakeFileRevealing> revealer =
        std::make_shared<fakes::FakeFileRevealing>();
    std::shared_ptr<fakes::FakeKeysymSource> keysyms = std::make_shared<fakes::FakeKeysymSource>();
    std::shared_ptr<fakes::FakeFilePicker> picker = std::make_shared<fakes::FakeFilePicker>();
    std::unique_ptr<MainWindowView> window;
};

// The onboarding as the first sign-in brings it up over a shown window, with every desktop
// editor installed.
struct OnboardingRig {
    explicit OnboardingRig(const SweepCase& c) {
        harness.secrets->set("token", AccountService::kTokenKey);
        for (const AdapterRegistry::KnownApplication& editor :
             AdapterRegistry::desktopWritingApplications) {
            const std::string id(editor.bundleIdentifier);
            harness.locator.backend().install(id, {"/usr/share/applications/" + id + ".desktop",
                                                   std::string(editor.displayName)});
        }
        AppState& state = harness.make();
        window = std::make_unique<MainWindowView>(state, ScreenRegistry());
        window->resize(c.window);
        window->show();
        state.start();
        harness.settle();
        useAppearance(state, c.appearance);
    }

    AppStateHarness harness;
    std::unique_ptr<MainWindowView> window;
};

class KeyboardFocusSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(KeyboardFocusSweep, EveryStopShowsARingThatReadsAndTabReadsInOrder) {
    qtTestApplication();
    pinFonts();
    const SweepCase& c = GetParam();
    const QString name = caseName(c);
    if (c.screen == Screen::onboarding) {
        OnboardingRig rig(c);
        app::views::OnboardingDialog* dialog = rig.window->onboarding();
        ASSERT_NE(dialog, nullptr);
        showActive(*dialog);
        auto* view = dialog->findChild<app::settings::OnboardingView*>();
        ASSERT_NE(view, nullptr);
        auto* steps = view->findChild<QStackedWidget*>(QStringLiteral("onboardingSteps"));
        auto* forward = view->findChild<QAbstractButton*>(QStringLiteral("onboardingForward"));
        ASSERT_NE(steps, nullptr);
        ASSERT_NE(forward, nullptr);
        // Every step up to the last, whose button would end the onboarding.
        for (int step = 0; step < 8; ++step) {
            const QString page = steps->currentWidget()->objectName();
            QStringList pictured{QStringLiteral("onboardingForward")};
            if (page == QStringLiteral("applicationsStep")) {
                ASSERT_EQ(view->model().data().applications.size(),
                          AdapterRegistry::desktopWritingApplications.size());
                // The last row, an editor not recorded yet: the switch Shift+Tab meets first.
                pictured << QStringLiteral("installed-") +
                                QString::fromStdString(
                                    view->model().data().applications.back().bundleIdentifier);
            }
            sweep(*view, name + QLatin1Char('-') + page, pictured);
            if (forward->text() == QStringLiteral("Get Started")) {
                break;
            }
            forward->click();
            settle();
        }
        return;
    }
    SettingsRig rig(c);
    SettingsView* page = rig.page();
    ASSERT_NE(page, nullptr);
    if (c.screen == Screen::settings) {
        // With the hub's tabs above the page.
        auto* hub = rig.window->findChild<app::views::HubView*>();
        ASSERT_NE(hub, nullptr);
        sweep(*hub, name,
              {QStringLiteral("tab_settings"), QStringLiteral("streakThresholdKind"),
               QStringLiteral("weekStart"), QStringLiteral("addApplication")});
        return;
    }
    auto* add = page->findChild<QAbstractButton*>(QStringLiteral("addApplication"));
    ASSERT_NE(add, nullptr);
    add->click();
    settle();
    app::settings::ApplicationPicker* picker = openPicker(*rig.window);
    ASSERT_NE(picker, nullptr);
    QWidget* sheet = picker->window();
    showActive(*sheet);
    sweep(*sheet, name,
          {QStringLiteral("applicationSearch"), QStringLiteral("installedApplications"),
           QStringLiteral("addPickedApplication")});
    picker->findChild<QAbstractButton*>(QStringLiteral("cancelApplicationPicker"))->click();
    settle();
}

std::vector<SweepCase> sweepCases() {
    std::vector<SweepCase> cases;
    for (const Screen screen : {Screen::settings, Screen::onboarding, Screen::picker}) {
        for (const QSize window : {QSize(1280, 800), QSize(1366, 768)}) {
            for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
                cases.push_back({screen, window, appearance});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardFocusSweep, ::testing::ValuesIn(sweepCases()),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        return caseName(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

}  // namespace
}  // namespace lexmoor::testing
