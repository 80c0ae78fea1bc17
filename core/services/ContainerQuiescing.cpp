#include "services/ContainerQuiescing.h"

#include <exception>
#include <optional>
#include <utility>

#include "model/Log.h"
#include "services/AppContainer.h"

namespace lexmoor {

void ContainerQuiescing::bind(AppContainer& container) {
    container_ = &container;
}

void ContainerQuiescing::unbind() {
    container_ = nullptr;
}

void ContainerQuiescing::pause() {
    if (!container_) {
        return;
    }
    // The sprint first: its own session is the engine's open one.
    container_->sprints()->stop();
    const std::shared_ptr<TrackingEngine>& engine = container_->trackingEngine();
    engineWasRunning_ = engine->snapshot().isRunning;
    // Stored closed now, so the backup holds it and no checkpoint writes it back afterwards.
    engine->endActiveSession();
    engine->stop();
}

void ContainerQuiescing::resume(const DataOperation& operation, bool committed) {
    if (!container_) {
        return;
    }
    AppContainer& container = *container_;
    const std::shared_ptr<TrackingEngine>& engine = container.trackingEngine();
    container.reloadSettings();

    // A current project that is gone would make every later session fail the store's
    // foreign key.
    if (const std::optional<std::string> current = container.settings().currentProjectID) {
        bool exists = true;
        try {
            exists = container.projects()->project(*current).has_value();
        } catch (const std::exception& error) {
            Log::app().error(std::string("Could not look up the current project: ") + error.what());
        }
        if (!exists) {
            UserSettings cleared = container.settings();
            cleared.currentProjectID.reset();
            if (const std::optional<LexmoorError> error = container.saveSettings(cleared)) {
                Log::app().error(std::string("Could not clear the deleted current project: ") +
                                 error->what());
            }
            engine->setCurrentProject(std::nullopt);
        }
    }
    if (committed && operation.kind == DataOperation::Kind::factoryReset) {
        container.bootstrapIfNeeded();
    }
    engine->reloadApplications();
    if (std::exchange(engineWasRunning_, false)) {
        engine->start();
    }
}

bool ContainerQuiescing::endIfOpen(const std::string& sessionID) {
    return container_ && container_->trackingEngine()->stopSessionIfCurrent(sessionID);
}

}  // namespace lexmoor
