#pragma once

#include <vector>

#include "service/RouteTable.h"
#include "store/Migrations.h"

namespace lexmoor::service {

// The service's areas. Each lives in its own file: a function that adds its routes and,
// when it keeps tables, a function that gives its schema steps. Schema versions are
// allotted per area so areas never take each other's numbers: account 1-9, community
// profiles, posts, books and statistics 10-29, community sprints, challenges, duos,
// leaderboards, follows and Google Docs 30-49.
struct ServiceArea {
    std::vector<Migration> (*migrations)() = nullptr;
    void (*addRoutes)(RouteTable& routes) = nullptr;
};

const std::vector<ServiceArea>& serviceAreas();
// Every area's schema steps.
std::vector<Migration> serviceMigrations();
// Every area's routes.
void addServiceRoutes(RouteTable& routes);

// AppRoutes.cpp
void addAppRoutes(RouteTable& routes);

// AccountRoutes.cpp
std::vector<Migration> accountMigrations();
void addAccountRoutes(RouteTable& routes);

// Community: profiles, posts, books and statistics.
// ProfileRoutes.cpp
std::vector<Migration> profileMigrations();
void addProfileRoutes(RouteTable& routes);
// StatisticsRoutes.cpp
std::vector<Migration> statisticsMigrations();
void addStatisticsRoutes(RouteTable& routes);
// PostRoutes.cpp
std::vector<Migration> postMigrations();
void addPostRoutes(RouteTable& routes);
// BookRoutes.cpp
std::vector<Migration> bookMigrations();
void addBookRoutes(RouteTable& routes);

// Community: sprints, challenges, duos, leaderboards, follows and Google Docs.

// FollowRoutes.cpp: follows, cheers and notifications.
std::vector<Migration> followMigrations();
void addFollowRoutes(RouteTable& routes);
// SprintRoutes.cpp
std::vector<Migration> sprintMigrations();
void addSprintRoutes(RouteTable& routes);
// ChallengeRoutes.cpp
std::vector<Migration> challengeMigrations();
void addChallengeRoutes(RouteTable& routes);
// DuoRoutes.cpp
std::vector<Migration> duoMigrations();
void addDuoRoutes(RouteTable& routes);
// LeaderboardRoutes.cpp: leaderboards and the global goal; no tables of its own.
void addLeaderboardRoutes(RouteTable& routes);
// GoogleDocsRoutes.cpp
std::vector<Migration> googleDocsMigrations();
void addGoogleDocsRoutes(RouteTable& routes);

}  // namespace lexmoor::service
