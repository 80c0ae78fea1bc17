#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/PermissionKind.h"

namespace lexmoor {

// A capability, the permissions it needs and what the user loses without them. Identified by
// its capability title.
struct PermissionRequirement {
    std::string capability;
    std::vector<PermissionKind> required;
    std::string degradedExplanation;

    const std::string& id() const noexcept { return capability; }

    friend bool operator==(const PermissionRequirement&, const PermissionRequirement&) = default;

    static const PermissionRequirement automaticActivityTracking;
    static const PermissionRequirement wordWordCount;
    static const PermissionRequirement directFileAccess;
    static const PermissionRequirement notifications;
    static const PermissionRequirement launchAtLogin;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PermissionRequirement> {
    std::size_t operator()(const lexmoor::PermissionRequirement& requirement) const noexcept;
};
