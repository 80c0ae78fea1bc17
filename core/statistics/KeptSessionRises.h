#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Date.h"

namespace lexmoor {

// What a session's character samples give its pace: how many lie inside its time and how many
// characters their rises add up to.
struct SessionRises {
    std::int64_t samples = 0;
    std::int64_t typed = 0;

    friend bool operator==(const SessionRises&, const SessionRises&) = default;
};

// Where an ended session's samples are read: its document and its stored start and end.
struct SampleWindow {
    std::string documentID;
    Date start;
    Date end;

    friend bool operator==(const SampleWindow&, const SampleWindow&) = default;
};

// The rises of ended sessions, kept across reads so that a refresh while the writer types
// reads only the samples of sessions still running or changed since. An ended session's
// rises change only when its row changes (its window is part of the key) or when samples
// inside its window come or go. The store only ever appends samples or empties the table, so
// it is compared with a watermark, the newest row when the rises were read: rows beyond it
// drop the sessions whose windows they fall into, and a different row (or none) at the
// watermark's row id, as after emptying, drops everything. Checking more (counting the rows)
// would walk the whole table on every refresh; a sample deleted from the middle or changed in
// place by another program goes unnoticed until the service is built again.
//
// Plain data: its owner's thread only.
class KeptSessionRises {
  public:
    // The newest sample when the rises were read; row id 0 and no id for an empty table.
    struct Watermark {
        std::int64_t lastRowID = 0;
        std::optional<std::string> lastID;
    };
    // A sample the store holds beyond the watermark.
    struct Appended {
        std::int64_t rowID = 0;
        std::optional<std::string> id;
        std::optional<std::string> documentID;
        // Absent when the stored time is not a number.
        std::optional<Date> timestamp;
    };

    const std::optional<Watermark>& watermark() const { return watermark_; }

    // Moves the watermark to the store as it is now: `idAtWatermark` the id of the row at the
    // old watermark's row id, `appended` every row beyond it. Without a watermark it does
    // nothing.
    void advance(const std::optional<std::string>& idAtWatermark,
                 const std::vector<Appended>& appended);
    // Keeps nothing more, from the given watermark on.
    void restart(Watermark watermark);
    void clear();

    // The kept rises of the session when they were read over the same window.
    std::optional<SessionRises> find(const std::string& sessionID,
                                     const SampleWindow& window) const;
    // Only with a watermark, which the rises must have been read at (or before).
    void keep(const std::string& sessionID, SampleWindow window, SessionRises rises);

  private:
    struct Entry {
        SampleWindow window;
        SessionRises rises;
    };

    std::optional<Watermark> watermark_;
    std::unordered_map<std::string, Entry> sessions_;
};

}  // namespace lexmoor
