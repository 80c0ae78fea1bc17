#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/Navigation.h"

namespace lexmoor::testing {
namespace {

using app::Hub;
using app::SidebarSection;
using S = SidebarSection;

struct HubRow {
    Hub hub;
    std::string_view title;
    std::string_view symbol;
    std::vector<S> sections;
};

// The whole table as the sidebar and the tab bar show it.
const std::vector<HubRow>& hubTable() {
    static const std::vector<HubRow> rows{
        {Hub::daily, "Daily", "sun.max", {S::dashboard, S::calendar}},
        {Hub::statistics, "Statistics", "chart.bar.xaxis", {S::statistics}},
        {Hub::writing, "Writing", "square.and.pencil", {S::sessions, S::sprints}},
        {Hub::work, "Work", "books.vertical", {S::projects, S::goals}},
        {Hub::review, "Review", "doc.text.magnifyingglass", {S::reports, S::achievements}},
        {Hub::profile, "Profile", "person.text.rectangle", {S::profile}},
        {Hub::community, "Community", "person.2", {S::community}},
        {Hub::discover, "Discover", "sparkles", {S::discover}},
        {Hub::account, "Account", "person.crop.circle", {S::account, S::settings, S::privacy}},
    };
    return rows;
}

TEST(NavigationTables, EveryHubHasItsTitleSymbolAndSectionsInTabOrder) {
    for (const HubRow& row : hubTable()) {
        SCOPED_TRACE(app::id(row.hub));
        EXPECT_EQ(app::title(row.hub), row.title);
        EXPECT_EQ(app::symbol(row.hub), row.symbol);
        const auto list = app::sections(row.hub);
        EXPECT_EQ(std::vector<S>(list.begin(), list.end()), row.sections);
    }
}

TEST(NavigationTables, EachSectionLiesInItsHubsListAndNowhereElse) {
    for (const SidebarSection section : allCases<SidebarSection>()) {
        SCOPED_TRACE(app::id(section));
        std::vector<Hub> holders;
        for (const Hub hub : allCases<Hub>()) {
            const auto list = app::sections(hub);
            if (std::find(list.begin(), list.end(), section) != list.end()) {
                holders.push_back(hub);
            }
        }
        EXPECT_EQ(holders, std::vector<Hub>{app::hub(section)});
    }
}

TEST(NavigationTables, TheGroupsListTheNineHubsInOrder) {
    std::vector<std::string_view> titles;
    std::vector<Hub> hubs;
    for (const app::SidebarGroup& group : app::sidebarGroups) {
        titles.push_back(group.title);
        hubs.insert(hubs.end(), group.hubs.begin(), group.hubs.end());
    }
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Writing", "Social", "Account"}));
    const auto all = allCases<Hub>();
    EXPECT_EQ(hubs, std::vector<Hub>(all.begin(), all.end()));
}

struct ChoiceCase {
    S current;
    Hub chosen;
    S selects;
};

const std::vector<ChoiceCase>& choiceTable() {
    static const std::vector<ChoiceCase> cases{
        {S::calendar, Hub::daily, S::calendar},         {S::settings, Hub::account, S::settings},
        {S::dashboard, Hub::account, S::account},       {S::dashboard, Hub::writing, S::sessions},
        {S::calendar, Hub::work, S::projects},          {S::privacy, Hub::review, S::reports},
        {S::dashboard, Hub::statistics, S::statistics}, {S::settings, Hub::profile, S::profile},
        {S::dashboard, Hub::community, S::community},   {S::account, Hub::discover, S::discover},
        {S::sprints, Hub::daily, S::dashboard},         {S::sprints, Hub::writing, S::sprints},
    };
    return cases;
}

TEST(NavigationTables, ChoosingAHubKeepsItsSectionOrTakesItsFirst) {
    for (const ChoiceCase& row : choiceTable()) {
        SCOPED_TRACE(std::string(app::id(row.current)) + " + " + std::string(app::id(row.chosen)));
        EXPECT_EQ(app::sectionForChosenHub(row.current, row.chosen), row.selects);
    }
}

}  // namespace
}  // namespace lexmoor::testing
