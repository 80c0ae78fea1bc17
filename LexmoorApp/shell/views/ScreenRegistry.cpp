#include "shell/views/ScreenRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/PlainText.h"
#include "design/TextStyle.h"
#include "live/SprintView.h"
#include "screens/community/CommunityView.h"
#include "screens/daily/CalendarView.h"
#include "screens/discover/DiscoverView.h"
#include "screens/daily/DashboardView.h"
#include "screens/profiles/MyProfileView.h"
#include "screens/review/AchievementsView.h"
#include "screens/review/ReportsView.h"
#include "screens/settings/PrivacyView.h"
#include "screens/settings/SettingsView.h"
#include "screens/statistics/StatisticsView.h"
#include "screens/work/GoalsView.h"
#include "screens/work/ProjectsView.h"
#include "screens/writing/SessionsView.h"
#include "shell/views/AccountView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

using design::TextStyle;

namespace {

QLabel* plainLabel(const QString& text, TextStyle style, QWidget* parent, const char* name,
                   design::TextTone tone = design::TextTone::primary) {
    auto* result = new QLabel(parent);
    // Names come from links and the service: never read as markup.
    design::PlainText::setText(*result, text);
    design::applyTextStyle(*result, style, tone);
    result->setAlignment(Qt::AlignHCenter);
    result->setWordWrap(true);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

}  // namespace

ScreenRegistry ScreenRegistry::standard() {
    ScreenRegistry registry;
    registry.add(SidebarSection::account, [](AppState& state) {
        return Screen{new AccountView(state), {}};
    });
    registry.add(SidebarSection::dashboard, [](AppState& s) {
        return Screen{new screens::DashboardView(s), {}};
    });
    registry.add(SidebarSection::calendar, [](AppState& s) {
        return Screen{new screens::CalendarView(s), {}};
    });
    registry.add(SidebarSection::statistics, [](AppState& s) {
        return Screen{new screens::StatisticsView(s), {}};
    });
    registry.add(SidebarSection::goals, [](AppState& s) {
        return Screen{new screens::GoalsView(s), {}};
    });
    registry.add(SidebarSection::achievements, [](AppState& s) {
        return Screen{new screens::AchievementsView(s), {}};
    });
    registry.add(SidebarSection::reports, [](AppState& s) {
        return Screen{new screens::ReportsView(s), {}};
    });
    registry.add(SidebarSection::sprints, [](AppState& state) {
        return Screen{new SprintView(state), {}};
    });
    registry.add(SidebarSection::settings, [](AppState& state) {
        return Screen{settings::SettingsView::makeForDesktop(state), {}};
    });
    registry.add(SidebarSection::privacy, [](AppState& state) {
        return Screen{settings::PrivacyView::makeForDesktop(state), {}};
    });
    registry.add(SidebarSection::sessions, [](AppState& s) {
        return Screen{new screens::SessionsView(s), {}};
    });
    registry.add(SidebarSection::projects, [](AppState& s) {
        return Screen{new screens::ProjectsView(s), {}};
    });
    registry.add(SidebarSection::community, [](AppState& s) {
        auto* view = new screens::CommunityView(s);
        return Screen{view, {view->bell()}};
    });
    registry.add(SidebarSection::discover, [](AppState& s) {
        return Screen{new screens::DiscoverView(s), {}};
    });
    registry.add(SidebarSection::profile, [](AppState& s) {
        auto* view = new screens::MyProfileView(s);
        return Screen{view, {&view->editButton()}};
    });
    return registry;
}

void ScreenRegistry::add(SidebarSection section, Factory factory) {
    factories_[section] = std::move(factory);
}

Screen ScreenRegistry::make(SidebarSection section, AppState& state) const {
    Screen screen;
    if (const auto found = factories_.find(section); found != factories_.end()) {
        screen = found->second(state);
    }
    if (screen.widget == nullptr) {
        screen.widget = new PlaceholderScreen(section);
    }
    return screen;
}

PlaceholderScreen::PlaceholderScreen(SidebarSection section, QWidget* parent)
    : QWidget(parent), section_(section) {
    setObjectName(QStringLiteral("placeholderScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addStretch(1);
    layout->addWidget(
        plainLabel(qt(std::string(title(section))), TextStyle::pageTitle, this, "screenTitle"));
    layout->addWidget(plainLabel(QStringLiteral("This page is on its way."), TextStyle::body, this,
                                 "screenNote", design::TextTone::secondary));
    layout->addStretch(1);
}

}  // namespace lexmoor::app::views
