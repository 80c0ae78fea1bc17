// A first-time writer's window: signed in, nothing recorded yet, every section in turn.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "app/CommunityHarness.h"
#include "app/support/Grab.h"
#include "model/EnumTable.h"
#include "shell/SidebarSection.h"
#include "shell/views/MainWindowView.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::testing {
namespace {

using app::SidebarSection;
using app::views::MainWindowView;
using app::views::ScreenRegistry;

TEST(FirstRunWindow, EverySectionShowsAScreenWithNothingRecorded) {
    StandInAppState app;
    app::AppState& state = app.state();
    if (state.isOnboardingPresented()) {
        state.completeOnboarding();
    }
    MainWindowView window(state, ScreenRegistry::standard());
    // Shown throughout, as a writer's window is: a hidden one lays its pages out late.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1280, 900);
    window.show();
    const auto settle = [&] {
        for (int round = 0; round < 3; ++round) {
            app.harness.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    };
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        UserSettings settings = state.container().settings();
        settings.appearance = appearance;
        ASSERT_FALSE(state.container().saveSettings(settings).has_value());
        state.refresh();
        for (const auto& entry : EnumTable<SidebarSection>::entries) {
            SCOPED_TRACE(entry.raw);
            state.setSelectedSection(entry.value);
            settle();
            EXPECT_TRUE(window.hubView() != nullptr || window.authorPage() != nullptr);
            saveArtifact(grab(window, QSize(1280, 900)),
                         QStringLiteral("first-run-%1-%2")
                             .arg(QString::fromLatin1(entry.raw.data(),
                                                      static_cast<qsizetype>(entry.raw.size())),
                                  appearance == AppAppearance::dark ? QStringLiteral("dark")
                                                                    : QStringLiteral("light")));
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
