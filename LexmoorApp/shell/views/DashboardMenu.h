#pragma once

class QMainWindow;
class QMenu;

namespace lexmoor::app {

class AppState;

// The dashboard's menu "Quorvane": "About Quorvane" (the About dialog), "Quick View" (asks the
// live surfaces for the popover, for desktops without a tray), "Close Dashboard" on
// Ctrl+W (tracking goes on) and "Quit Quorvane" on Ctrl+Q (through the application, so the
// state shuts down cleanly). There is no "New". The actions are added to the window too, so
// their shortcuts work when the desktop shows the menu bar as a global menu. Returns the menu,
// owned by the window's menu bar.
QMenu* installDashboardMenu(QMainWindow& window, AppState& state);

}  // namespace lexmoor::app
