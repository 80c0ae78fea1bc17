#pragma once

#include <QObject>
#include <memory>

#include "live/DockFlameController.h"
#include "live/HUDController.h"
#include "live/WritingIslandController.h"
#include "shell/AppState.h"
#include "shell/DashboardWindow.h"

namespace lexmoor::app {

// The state's environment over the real system: X11 monitors and hotkey, the Secret Service,
// libcurl, desktop notifications over D-Bus, the user's data folder and preferences, and the
// dashboard window. Made on the main thread once the QApplication exists; connects to nothing
// until the state starts.
struct ProductionEnvironment {
    AppState::Environment environment;
    // Handed the state once it exists (attachState).
    std::shared_ptr<DashboardWindowHost> dashboard;
    std::shared_ptr<HUDController> hud;
    std::shared_ptr<WritingIslandController> island;

    void attachState(AppState* state) const {
        dashboard->setState(state);
        hud->setState(state);
        island->setState(state);
    }
};

ProductionEnvironment makeProductionEnvironment(QObject* mainThreadContext);

}  // namespace lexmoor::app
