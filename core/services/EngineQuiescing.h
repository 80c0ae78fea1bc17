#pragma once

#include <optional>
#include <string>

namespace lexmoor {

// The destructive data operations, as the parts of the engine that hold data in memory (the
// tracking engine's open session, a running sprint) are told of them.
struct DataOperation {
    enum class Kind { deleteSessionHistory, deleteAllStatistics, deleteProject, factoryReset };

    Kind kind;
    // The deleted project, for deleteProject only.
    std::optional<std::string> projectID{};

    friend bool operator==(const DataOperation&, const DataOperation&) = default;
};

// Holds the writers of a scope still while its data is deleted underneath them, so none
// writes back a row the operation removes. `pause` comes before the operation's backup and
// `resume` after the operation, whatever its outcome; `committed` says whether the deletion
// took effect. Both are called on the caller's thread (the interface's main thread) and must
// not throw: an exception from `resume` is logged and dropped, one from `pause` stops the
// operation before anything is deleted (and `resume` still follows).
class EngineQuiescing {
  public:
    virtual ~EngineQuiescing() = default;

    virtual void pause() = 0;
    virtual void resume(const DataOperation& operation, bool committed) = 0;
};

}  // namespace lexmoor
