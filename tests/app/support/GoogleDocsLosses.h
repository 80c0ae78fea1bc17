#pragma once

// The ways the add-on's documents are lost, over either position of the writer's switch: the
// state, the settings card and the onboarding list each must come back the same way from all.
namespace lexmoor::testing {

enum class GoogleDocsLoss { disconnect, emptyReport };

struct GoogleDocsLossCase {
    const char* name;
    bool switchedOn;
    GoogleDocsLoss loss;
};

inline constexpr GoogleDocsLossCase kGoogleDocsLossCases[] = {
    {"on, disconnect", true, GoogleDocsLoss::disconnect},
    {"on, empty report", true, GoogleDocsLoss::emptyReport},
    {"off, disconnect", false, GoogleDocsLoss::disconnect},
    {"off, empty report", false, GoogleDocsLoss::emptyReport},
};

}  // namespace lexmoor::testing
