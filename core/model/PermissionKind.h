#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The permissions the user is asked for. Stored as the case name.
enum class PermissionKind {
    wordAutomation,
    fileAccess,
    notifications,
    launchAtLogin,
};

template <>
struct EnumTable<PermissionKind> {
    static constexpr std::array entries{
        EnumEntry<PermissionKind>{PermissionKind::wordAutomation, "wordAutomation",
                                  "Document Automation (Word, Pages)"},
        EnumEntry<PermissionKind>{PermissionKind::fileAccess, "fileAccess", "Selected File Access"},
        EnumEntry<PermissionKind>{PermissionKind::notifications, "notifications", "Notifications"},
        EnumEntry<PermissionKind>{PermissionKind::launchAtLogin, "launchAtLogin",
                                  "Launch at Login"},
    };
};

}  // namespace lexmoor
