#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/WritingApplication.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The known writing applications (table `writing_applications`), at most one per bundle
// identifier. Database failures pass through unchanged.
class WritingApplicationRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    WritingApplicationRepository(std::shared_ptr<Database> database,
                                 std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit WritingApplicationRepository(std::shared_ptr<Database> database);

    std::int64_t count() const;
    // Fails on a stored identifier or bundle identifier; `upsert` avoids the latter.
    void insert(const WritingApplication& application) const;
    void update(const WritingApplication& application) const;
    // Keyed by bundle identifier: a stored application keeps its `id` and `createdAt` and
    // takes every other field from `application`. A find and a write, no transaction.
    void upsert(const WritingApplication& application) const;
    std::optional<WritingApplication> findByBundleIdentifier(
        const std::string& bundleIdentifier) const;
    std::optional<WritingApplication> find(const std::string& id) const;
    // (`delete` is a keyword, hence the underscore.)
    void delete_(const std::string& id) const;
    // By display name, regardless of letter case, then by id: one order for every reader, as
    // the engine and the lists that add editors pick the first of the rows that stand for one
    // application.
    std::vector<WritingApplication> all() const;
    // In the order SQLite returns them.
    std::vector<WritingApplication> enabled() const;

    // Never fails: unreadable columns take their fallbacks.
    static WritingApplication map(const Row& row, const DateProviding& clock);

  private:
    // The eleven values of an insert, in column order; an update moves the first to the end.
    static Database::Parameters params(const WritingApplication& application);

    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
