#pragma once

#include <string>

#include "services/EngineQuiescing.h"
#include "services/OpenSessionEnding.h"

namespace lexmoor {

class AppContainer;

// The container's one hook for the services that edit what its engine and sprint service hold
// in memory: the data management operations (EngineQuiescing) and the session edits
// (OpenSessionEnding). Those services are built before the engine, so the container makes this
// first and binds it once the engine and the sprint service exist, still inside its
// constructor; until bound, and after the container is gone, every call does nothing.
//
// Pausing stops the sprint service, ends the engine's open session and stops the engine (noting
// whether it ran); resuming re-reads the settings, clears a current project that no longer
// exists, seeds a database emptied by a committed factory reset, reloads the engine's
// applications and starts the engine again when it ran.
//
// Main thread only, like its container. Every call waits on the engine's queue: never call one
// there, nor inside a transaction.
class ContainerQuiescing final : public EngineQuiescing, public OpenSessionEnding {
  public:
    ContainerQuiescing() = default;
    ContainerQuiescing(const ContainerQuiescing&) = delete;
    ContainerQuiescing& operator=(const ContainerQuiescing&) = delete;

    // By the container only: at the end of its constructor, and in its destructor.
    void bind(AppContainer& container);
    void unbind();

    void pause() override;
    void resume(const DataOperation& operation, bool committed) override;
    bool endIfOpen(const std::string& sessionID) override;

  private:
    AppContainer* container_ = nullptr;  // main thread only; set between bind and unbind
    bool engineWasRunning_ = false;      // main thread only; from pause to resume
};

}  // namespace lexmoor
