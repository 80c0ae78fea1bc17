#pragma once

namespace lexmoor::app {

// Ends the application's event loop, so aboutToQuit runs the state's shutdown. A quit the writer
// or a signal asked for always ends: QCoreApplication::quit() first asks every window to close,
// and one that refuses (the onboarding, which ends only by being completed) would turn it down.
void quitApplication();

}  // namespace lexmoor::app
