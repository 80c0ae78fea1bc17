#pragma once

#include <xcb/xcb.h>

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/DashboardWindow.h"

namespace lexmoor::app {

// The startup-notification side of a forwarded launch: the launcher names the launch with an
// id (DESKTOP_STARTUP_ID) whose "_TIME<n>" suffix is the X time of the user's click, and shows
// a busy cursor until the launched application says "remove" for that id. The id comes from
// another process, so it is only ever parsed, never trusted: a bounded run of printable ASCII.
namespace startup {

inline constexpr std::size_t kMaximumIdBytes = 256;

bool isUsableId(std::string_view id);
// The X time in the id's "_TIME<n>" suffix; absent when there is none or it does not fit.
std::optional<std::uint32_t> timestampOf(std::string_view id);
// `remove: ID="<id>"` with '"' and '\' escaped; for a usable id only.
std::string removeMessage(std::string_view id);

}  // namespace startup

// Raises the dashboard for a forwarded launch on X11, best effort: a window manager may refuse
// an activation it takes for focus stealing. Once the window is on screen it asks for
// activation with _NET_ACTIVE_WINDOW (source 1, an application) at the launcher's time, then
// ends the launcher's busy cursor with the "remove" message. When the window is not the active
// one shortly after, it demands attention instead. Main thread only; over Qt's own X
// connection.
class X11WindowActivation final : public WindowActivating {
  public:
    // How long the window manager gets to act on the request before the window asks for
    // attention instead.
    static constexpr int kRefusalCheckMilliseconds = 750;
    // How long a window just shown may take to be mapped before it is activated anyway.
    static constexpr int kExposeWaitMilliseconds = 2000;

    // Absent when the application does not run on X11.
    static std::unique_ptr<X11WindowActivation> forApplication();

    explicit X11WindowActivation(xcb_connection_t* connection);

    void activate(QWidget* window, const std::optional<std::string>& startupID) override;
    void completeStartup(const std::string& startupID) override;

  private:
    void requestActivation(QWidget* window, std::uint32_t timestamp);
    void checkActivated(QPointer<QWidget> window);
    void demandAttention(xcb_window_t window);
    xcb_window_t rootOf(xcb_window_t window) const;
    xcb_atom_t atom(const char* name);

    xcb_connection_t* connection_;  // Qt's, owned by the platform plugin
};

}  // namespace lexmoor::app
