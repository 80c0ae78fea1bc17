#include "service/ServiceAreas.h"

namespace lexmoor::service {

const std::vector<ServiceArea>& serviceAreas() {
    static const std::vector<ServiceArea> areas = {
        {nullptr, addAppRoutes},
        {accountMigrations, addAccountRoutes},

        // Community: profiles, posts, books and statistics.
        {profileMigrations, addProfileRoutes},
        {statisticsMigrations, addStatisticsRoutes},
        {postMigrations, addPostRoutes},
        {bookMigrations, addBookRoutes},

        // Community: sprints, challenges, duos, leaderboards, follows and Google Docs.
        {followMigrations, addFollowRoutes},
        {sprintMigrations, addSprintRoutes},
        {challengeMigrations, addChallengeRoutes},
        {duoMigrations, addDuoRoutes},
        {nullptr, addLeaderboardRoutes},
        {googleDocsMigrations, addGoogleDocsRoutes},
    };
    return areas;
}

std::vector<Migration> serviceMigrations() {
    std::vector<Migration> steps;
    for (const ServiceArea& area : serviceAreas()) {
        if (area.migrations != nullptr) {
            for (Migration& step : area.migrations()) {
                steps.push_back(std::move(step));
            }
        }
    }
    return steps;
}

void addServiceRoutes(RouteTable& routes) {
    for (const ServiceArea& area : serviceAreas()) {
        area.addRoutes(routes);
    }
}

}  // namespace lexmoor::service
