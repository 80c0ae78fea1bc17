#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lexmoor {

// What the window system says about the window in front. X11 properties are set by the
// client, so every field may be missing or wrong; the resolver treats them as hints.
struct WindowIdentityHints {
    // WM_CLASS instance and class names.
    std::optional<std::string> classInstance{};
    std::optional<std::string> className{};
    // _NET_WM_PID; 0 when the window has none.
    std::int32_t processIdentifier = 0;
    // WM_CLIENT_MACHINE: a pid is only meaningful when this names our own host.
    std::optional<std::string> clientMachine{};
    // _GTK_APPLICATION_ID, which GTK applications set to their desktop id.
    std::optional<std::string> applicationId{};
    // _KDE_NET_WM_DESKTOP_FILE, which KDE applications set to their desktop file's name.
    std::optional<std::string> desktopFile{};

    friend bool operator==(const WindowIdentityHints&, const WindowIdentityHints&) = default;
};

// The stable application id the engine stores, and the name to show for it.
struct ResolvedApplicationIdentity {
    std::string bundleIdentifier{};
    std::string localizedName{};
    // The id an earlier version resolved the same window to, where that differs: rows stored
    // under it still stand for this application.
    std::optional<std::string> formerBundleIdentifier{};

    friend bool operator==(const ResolvedApplicationIdentity&,
                           const ResolvedApplicationIdentity&) = default;
};

// Turns a window's hints into the application identity the engine works with. Callable from
// any thread (the frontmost monitor calls it on its event thread).
class ApplicationIdentityResolving {
  public:
    virtual ~ApplicationIdentityResolving() = default;

    // Absent when nothing identifies the application (no WM_CLASS and no usable pid).
    virtual std::optional<ResolvedApplicationIdentity> resolve(
        const WindowIdentityHints& hints) const = 0;
};

}  // namespace lexmoor
