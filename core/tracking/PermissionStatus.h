#pragma once

#include <optional>
#include <string>

#include "model/PermissionKind.h"
#include "model/PermissionState.h"

namespace lexmoor {

// One permission's state as a provider reports it.
struct PermissionStatus {
    PermissionKind kind = PermissionKind::wordAutomation;
    PermissionState state = PermissionState::notDetermined;
    // A short explanation shown under the state.
    std::optional<std::string> detail = std::nullopt;

    friend bool operator==(const PermissionStatus&, const PermissionStatus&) = default;
};

}  // namespace lexmoor
