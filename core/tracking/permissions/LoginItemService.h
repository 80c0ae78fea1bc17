#pragma once

namespace lexmoor {

// Starting this application when the user logs in (on Linux an XDG autostart entry).
class LoginItemService {
  public:
    enum class Status {
        notRegistered,
        enabled,
        // Registered, but switched off by the user or the desktop.
        disabled,
        // The registration exists but cannot be read.
        unknown,
    };

    virtual ~LoginItemService() = default;

    virtual Status status() const = 0;
    // Both throw LexmoorError when the change fails; the message names no path.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

}  // namespace lexmoor
