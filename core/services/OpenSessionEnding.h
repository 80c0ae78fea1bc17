#pragma once

#include <string>

namespace lexmoor {

// Lets a session edit reach the record it means. The tracking engine keeps its open session in
// memory and writes it again at every checkpoint, so an edit of that session's stored row would
// be overwritten (a deleted one would come back). Ending it first leaves the edit to the stored,
// closed record.
//
// Waits on the engine's queue: never call it there, nor inside a transaction (the engine writes
// through the same database lock).
class OpenSessionEnding {
  public:
    virtual ~OpenSessionEnding() = default;

    // Ends the engine's open session and stores it, when that session is `sessionID`; true when
    // it did. Never throws.
    virtual bool endIfOpen(const std::string& sessionID) = 0;
};

}  // namespace lexmoor
