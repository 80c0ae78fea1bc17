#pragma once

#include <functional>
#include <vector>

#include "model/PermissionKind.h"
#include "tracking/PermissionStatus.h"

namespace lexmoor {

// Probes, requests and reports the optional permissions. The tracking engine only holds one;
// the interface reads the statuses and calls the requests.
class PermissionProviding {
  public:
    using Callback = std::function<void()>;

    virtual ~PermissionProviding() = default;

    virtual const Callback& onChange() const = 0;
    virtual void setOnChange(Callback callback) = 0;
    virtual PermissionStatus status(PermissionKind kind) const = 0;
    // Word automation, file access, notifications and launch at login, in this order.
    virtual std::vector<PermissionStatus> allStatuses() const {
        return {status(PermissionKind::wordAutomation), status(PermissionKind::fileAccess),
                status(PermissionKind::notifications), status(PermissionKind::launchAtLogin)};
    }
    virtual void request(PermissionKind kind) = 0;
    virtual void openSystemSettings(PermissionKind kind) = 0;
    virtual void openPrivacySettings() = 0;
    // Whether the desktop has such a page; where it has none the screens hide the link.
    virtual bool canOpenSystemSettings(PermissionKind) const { return false; }
    virtual bool canOpenPrivacySettings() const { return false; }
    virtual void setLaunchAtLogin(bool enabled) = 0;
    // Re-reads the states that can be read without asking the user.
    virtual void refresh() = 0;
    // A script was refused; providers that cannot tell ignore it.
    virtual void reportWordAutomationDenied() {}
};

}  // namespace lexmoor
