#pragma once

#include "model/PermissionKind.h"

namespace lexmoor {

// Opens the desktop's settings page for a permission, or its privacy page. Where the running
// desktop has no such page, canOpen is false and the screens hide the link.
class SystemSettingsOpening {
  public:
    virtual ~SystemSettingsOpening() = default;

    virtual bool canOpen(PermissionKind kind) const = 0;
    virtual bool canOpenPrivacy() const = 0;
    // Opening a page that cannot be opened does nothing.
    virtual void open(PermissionKind kind) = 0;
    virtual void openPrivacy() = 0;
};

}  // namespace lexmoor
