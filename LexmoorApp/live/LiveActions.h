#pragma once

#include "model/SessionType.h"

namespace lexmoor::app {

class AppState;

// What the popover and the tray menu can do, in one place so both do exactly the same: each
// action calls one service of the current container and then refreshes the state, so every
// live surface shows the result at once. Main thread only.
class LiveActions {
  public:
    explicit LiveActions(AppState& state) : state_(state) {}

    // The account gate of the session, sprint and settings controls: the first account state
    // has arrived and it is signed in.
    bool controlsAvailable() const;

    // The dashboard through the window layer's open action, brought to the front. Signed out it
    // shows the sign-in flow, so "Sign in" is the same action.
    void openDashboard();
    // The dashboard on its Settings section, whichever section it showed before.
    void openSettings();
    void quit();
    void openUpdate();

    void startSession();
    void pauseSession();
    void resumeSession();
    // Ends the session, then lets the goal and streak notifications follow it at once.
    void stopSession();

    // A sprint of `minutes` (below 1 counts as 1) on the stored project and session type, with
    // no word target. A start the service refuses changes nothing and says nothing.
    void startSprint(int minutes);
    void finishSprint();

    // Stores the session type new sessions and sprints get.
    void chooseSessionType(SessionType type);

  private:
    AppState& state_;
};

}  // namespace lexmoor::app
