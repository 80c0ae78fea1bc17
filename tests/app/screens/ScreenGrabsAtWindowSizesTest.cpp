// Pictures of the screens at the content sizes of a 1280 × 900, a 1280 × 800 and a 1366 × 768
// window, light and dark, for a look at what a writer sees: nothing here asserts, the screens' own
// tests do.

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "live/SprintView.h"
#include "screens/community/CommunityView.h"
#include "screens/daily/CalendarView.h"
#include "screens/daily/DashboardView.h"
#include "screens/profiles/AuthorPageView.h"
#include "screens/review/AchievementsView.h"
#include "screens/review/ReportsView.h"
#include "screens/statistics/StatisticsView.h"
#include "screens/work/ProjectsView.h"
#include "screens/writing/SessionsView.h"

namespace lexmoor::testing {
namespace {

template <typename Screen>
std::unique_ptr<QWidget> makeScreen(app::AppState& state) {
    return std::make_unique<Screen>(state);
}

// The settings page with its fakes, shown in a widget that owns them.
class SettingsScreen final : public QWidget {
  public:
    explicit SettingsScreen(app::AppState& state) : page_(state) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&page_.view);
    }
    // The page is a member: it goes after this body, so it must not go with the children.
    ~SettingsScreen() override { page_.view.setParent(nullptr); }

  private:
    SettingsPage page_;
};

TEST(ScreenGrabs, AtTwoWindowSizesLightAndDark) {
    qtTestApplication();
    ScreenFixture ground;
    const std::pair<const char*, std::unique_ptr<QWidget> (*)(app::AppState&)> screens[] = {
        {"dashboard", makeScreen<app::screens::DashboardView>},
        {"reports", makeScreen<app::screens::ReportsView>},
        {"projects", makeScreen<app::screens::ProjectsView>},
        {"achievements", makeScreen<app::screens::AchievementsView>},
        {"calendar", makeScreen<app::screens::CalendarView>},
        {"statistics", makeScreen<app::screens::StatisticsView>},
        {"sessions", makeScreen<app::screens::SessionsView>},
        {"sprint", makeScreen<app::SprintView>},
        {"settings", makeScreen<SettingsScreen>},
        {"community", makeScreen<app::screens::CommunityView>},
        {"author-page",
         [](app::AppState& state) -> std::unique_ptr<QWidget> {
             return std::make_unique<app::screens::AuthorPageView>(state, "ann", true);
         }},
    };
    // The content beside the sidebar of each window.
    for (const QSize size : {QSize(1060, 900), QSize(1060, 800), QSize(1146, 768)}) {
        for (const auto& [name, make] : screens) {
            SCOPED_TRACE(name);
            const std::unique_ptr<QWidget> screen = make(ground.state());
            screen->setAttribute(Qt::WA_DontShowOnScreen);
            screen->resize(size);
            screen->show();
            nextTurns();
            saveLightAndDark(*screen,
                             QStringLiteral("sizes-%1-%2x%3")
                                 .arg(QLatin1String(name))
                                 .arg(size.width())
                                 .arg(size.height()),
                             size);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
