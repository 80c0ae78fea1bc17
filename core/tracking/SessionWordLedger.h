#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace lexmoor {

// The net word change of one session as the sum of each document's own change within it.
// The state machine keeps the session's first starting count and last ending count; across a
// switch from a 1,000-word file to a 50,000-word one their difference would book the second
// file's whole length as written. The ledger keeps each document's first and last count in
// the session instead and adds up the differences.
//
// Plain value; the engine keeps one on its queue.
class SessionWordLedger {
  public:
    // Forgets everything and belongs to the session `sessionID` from now on.
    void begin(std::string sessionID);
    // Forgets everything and belongs to no session.
    void clear();

    // One applied count of `documentID` (absent: no document, which is kept as one more
    // document). A document's first count in the session starts it at `start` when given (a
    // baseline the reporter knows), else at the count itself; a later `start` is ignored, as
    // the state machine ignores a later starting count.
    void record(const std::optional<std::string>& documentID, std::int64_t count,
                std::optional<std::int64_t> start = std::nullopt);

    // The session the ledger belongs to, if any.
    const std::optional<std::string>& sessionID() const { return sessionID_; }
    // Absent until a count was recorded.
    std::optional<std::int64_t> netWordChange() const;

  private:
    struct Counts {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };

    std::optional<std::string> sessionID_;
    std::map<std::optional<std::string>, Counts> documents_;
};

}  // namespace lexmoor
