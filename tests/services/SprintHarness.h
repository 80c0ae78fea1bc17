#pragma once

#include <memory>
#include <utility>

#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingExecutor.h"
#include "services/SprintService.h"
#include "tracking/TrackingEngineHarness.h"

namespace lexmoor::testing {

// A sprint service over the real engine of an EngineHarness: its queue is a second manual
// queue on the engine queue's timeline, so one advance() drives both, and Word is in front
// with a 1,000-word document whose count the test changes.
struct SprintHarness {
    SprintHarness() {
        engine.addWritingApplications();
        engine.showDocument(kWord, ActiveDocumentInfo{.displayName = "Draft",
                                                      .filePath = "/home/writer/Draft.docx",
                                                      .wordCount = 1'000});
        engine.frontmost->front = EngineHarness::application(kWord);
    }

    std::shared_ptr<SprintService> make(std::shared_ptr<Database> database = nullptr) {
        service = SprintService::create({
            .database = database ? std::move(database) : engine.database,
            .engine = engine.engine,
            .dateProvider = engine.clock,
            .factory = factory,
            .mainExecutor = main,
        });
        service->setOnChange([this] { ++changes; });
        return service;
    }
    // The engine started, then the service.
    std::shared_ptr<SprintService> started() {
        engine.started();
        return make();
    }

    void setWords(std::int64_t words) {
        engine.adapters->documents[kWord]->document->wordCount = words;
    }
    // Runs the callbacks posted to the main thread; how many reached onChange.
    int takeChanges() {
        main->runAll();
        return std::exchange(changes, 0);
    }
    std::vector<Sprint> rows() const { return SprintRepository(engine.store).all(-1); }

    EngineHarness engine;
    std::shared_ptr<fakes::ManualSerialQueue> queue =
        std::make_shared<fakes::ManualSerialQueue>(*engine.queue);
    std::shared_ptr<fakes::FakeTrackingEngineFactory> factory =
        std::make_shared<fakes::FakeTrackingEngineFactory>(queue);
    std::shared_ptr<fakes::RecordingExecutor> main = std::make_shared<fakes::RecordingExecutor>();
    std::shared_ptr<SprintService> service;
    int changes = 0;
};

}  // namespace lexmoor::testing
