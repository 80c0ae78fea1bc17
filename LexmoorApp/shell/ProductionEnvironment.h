#pragma once

#include <QObject>
#include <memory>

#include "shell/AppState.h"
#include "shell/DashboardWindow.h"

namespace lexmoor::app {

// The state's environment over the real system: X11 monitors and hotkey, the Secret Service,
// libcurl, desktop notifications over D-Bus, the user's data folder and preferences, and the
// dashboard window. Made on the main thread once the QApplication exists; connects to nothing
// until the state starts.
struct ProductionEnvironment {
    AppState::Environment environment;
    // Handed the state once it exists (DashboardWindowHost::setState).
    std::shared_ptr<DashboardWindowHost> dashboard;
};

ProductionEnvironment makeProductionEnvironment(QObject* mainThreadContext);

}  // namespace lexmoor::app
