// Pictures of the screens at the content sizes of a 1280 × 900 and a 1366 × 768 window, light
// and dark, for a look at what a writer sees: nothing here asserts, the screens' own tests do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "live/SprintView.h"
#include "screens/daily/CalendarView.h"
#include "screens/daily/DashboardView.h"
#include "screens/review/AchievementsView.h"
#include "screens/review/ReportsView.h"
#include "screens/statistics/StatisticsView.h"
#include "screens/work/ProjectsView.h"
#include "screens/writing/SessionsView.h"

namespace lexmoor::testing {
namespace {

TEST(ScreenGrabs, AtTwoWindowSizesLightAndDark) {
    qtTestApplication();
    ScreenFixture ground;
    using Make = std::function<std::unique_ptr<QWidget>(app::AppState&)>;
    const std::pair<const char*, Make> screens[] = {
        {"dashboard",
         [](app::AppState& s) { return std::make_unique<app::screens::DashboardView>(s); }},
        {"reports",
         [](app::AppState& s) { return std::make_unique<app::screens::ReportsView>(s); }},
        {"projects",
         [](app::AppState& s) { return std::make_unique<app::screens::ProjectsView>(s); }},
        {"achievements",
         [](app::AppState& s) { return std::make_unique<app::screens::AchievementsView>(s); }},
        {"calendar",
         [](app::AppState& s) { return std::make_unique<app::screens::CalendarView>(s); }},
        {"statistics",
         [](app::AppState& s) { return std::make_unique<app::screens::StatisticsView>(s); }},
        {"sessions",
         [](app::AppState& s) { return std::make_unique<app::screens::SessionsView>(s); }},
        {"sprint", [](app::AppState& s) { return std::make_unique<app::SprintView>(s); }},
    };
    // The content beside the sidebar of each window.
    for (const QSize size : {QSize(1060, 900), QSize(1146, 768)}) {
        for (const auto& [name, make] : screens) {
            SCOPED_TRACE(name);
            const std::unique_ptr<QWidget> screen = make(ground.state());
            screen->setAttribute(Qt::WA_DontShowOnScreen);
            screen->resize(size);
            screen->show();
            nextTurns();
            saveLightAndDark(
                *screen, QStringLiteral("sizes-%1-%2").arg(QLatin1String(name)).arg(size.width()),
                size);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
