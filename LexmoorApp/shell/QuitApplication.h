#pragma once

#include <functional>

namespace lexmoor::app {

// What must be done before the application may end. Given whether the writer can be asked
// (false while the session or a signal ends it) and `proceed`, it calls `proceed` (at once or
// later) to end the application, or never to keep it running. The application's entry sets it;
// without one, a quit ends at once.
using QuitGuard = std::function<void(bool mayAsk, std::function<void()> proceed)>;
void setQuitGuard(QuitGuard guard);

// The writer's Quit (the tray, the menus): once the guard agrees, ends the application's event
// loop, so aboutToQuit runs the state's shutdown. A quit always ends the loop even where a window
// would refuse to close: QCoreApplication::quit() first asks every window to close, and one that
// refuses (the onboarding, which ends only by being completed) would turn it down.
void quitApplication();
// A quit nobody can be asked about (a signal, the session ending): the guard runs without
// questions, then the loop ends.
void endApplication();

}  // namespace lexmoor::app
