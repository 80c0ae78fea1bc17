#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateInterval.h"
#include "model/DateProviding.h"
#include "model/WordCountSnapshot.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// Every word-count sample (table `word_count_snapshots`). Samples are only appended, read by
// document, project or time, and emptied. Database failures pass through unchanged.
class WordCountSnapshotRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    WordCountSnapshotRepository(std::shared_ptr<Database> database,
                                std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit WordCountSnapshotRepository(std::shared_ptr<Database> database);

    void insert(const WordCountSnapshot& snapshot) const;
    // Oldest first, in each of the lists below.
    std::vector<WordCountSnapshot> snapshotsForDocument(const std::string& documentID) const;
    std::vector<WordCountSnapshot> snapshotsForProject(const std::string& projectID) const;
    // Samples from `interval.start` up to, not including, `interval.end`.
    std::vector<WordCountSnapshot> snapshots(const DateInterval& interval) const;
    // The document's newest sample; of two with the same time either one.
    std::optional<WordCountSnapshot> latestForDocument(const std::string& documentID) const;
    std::vector<WordCountSnapshot> all() const;
    void deleteAll() const;

    // Never fails: unreadable columns take their fallbacks.
    static WordCountSnapshot map(const Row& row, const DateProviding& clock);

  private:
    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
