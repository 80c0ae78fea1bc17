#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The state of one permission. Stored as the case name.
enum class PermissionState {
    granted,
    denied,
    notDetermined,
    notApplicable,
};

template <>
struct EnumTable<PermissionState> {
    static constexpr std::array entries{
        EnumEntry<PermissionState>{PermissionState::granted, "granted", "Granted"},
        EnumEntry<PermissionState>{PermissionState::denied, "denied", "Not Granted"},
        EnumEntry<PermissionState>{PermissionState::notDetermined, "notDetermined",
                                   "Not Requested"},
        EnumEntry<PermissionState>{PermissionState::notApplicable, "notApplicable",
                                   "Not Applicable"},
    };
};

}  // namespace lexmoor
