#pragma once

namespace lexmoor::app {

// The dashboard window as the state reaches it. The window layer gives the real one; the
// default does nothing, so the state runs headless.
class DashboardHost {
  public:
    virtual ~DashboardHost() = default;

    // Opens the dashboard window, or brings back the one that is open. Called only once the
    // window layer has said it can (AppState::installOpenDashboardAction).
    virtual void open() {}
    // Closes the dashboard window when one is open.
    virtual void close() {}
    // Brings the application's windows in front of other applications'.
    virtual void raise() {}
};

}  // namespace lexmoor::app
