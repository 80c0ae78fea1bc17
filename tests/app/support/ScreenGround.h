#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"

namespace lexmoor::testing {

// What the screen tests' database holds, by identifier, so a test can name the rows it looks
// at. Made by the generator in ScreenFixture.cpp through the engine's services and the
// tracking engine only; every screen test of a process sees the same rows (and identifiers).
struct ScreenGround {
    // Projects: Alpha (target, deadline, the current project), beta (archived), Gamma
    // (complete, no target).
    std::string alpha;
    std::string beta;
    std::string gamma;

    // One enabled goal of each period over all writing or over Alpha, a project goal whose
    // project was deleted, and a disabled one.
    std::vector<std::string> goalsByPeriod;
    std::string orphanedGoal;
    std::string disabledGoal;

    // Alpha's milestones with targets 25,000 and 2,500.75 (words).
    std::string milestoneWords;
    std::string milestoneFraction;

    // One association rule of each type, all for Alpha, in the type's declaration order.
    std::vector<std::string> rules;

    // Sessions the fixture tests and screens single out.
    std::string springForwardSession;  // on the 23-hour day of March 2024
    std::string fallBackSession;       // on the 25-hour day of November 2024
    std::string acrossMidnightSession;
    std::string zeroNetSession;                 // words written and taken back: net 0
    std::string negativeSession;                // net -1,234
    std::string zeroActiveSession;              // no active time
    std::vector<std::string> timeOnlySessions;  // no word counts at all
    std::string characterSession;               // Word, with character counts in its snapshots
    // Left open by every fixture, started at 09:10 today on Alpha.
    std::string openSession;

    // The first and last day with sessions before today, local midnight.
    Date firstDay;
    Date lastDay;
};

}  // namespace lexmoor::testing
