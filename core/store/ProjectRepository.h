#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/Project.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The writing projects (table `projects`). Keeps nothing but the shared database; every
// operation passes the database's errors on unchanged.
class ProjectRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    ProjectRepository(std::shared_ptr<Database> database,
                      std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit ProjectRepository(std::shared_ptr<Database> database);

    // By title, ignoring the case of ASCII letters; archived projects only when asked for.
    std::vector<Project> all(bool includeArchived) const;
    // Not archived and in one of the six working stages, by title.
    std::vector<Project> active() const;
    // Complete or published, archived or not, by title.
    std::vector<Project> completed() const;
    std::optional<Project> find(const std::string& id) const;
    // The first project SQLite returns with exactly that title.
    std::optional<Project> findByTitle(const std::string& title) const;

    void insert(const Project& project) const;
    void update(const Project& project) const;
    // Every column but `current_word_count`, by identifier.
    void updateDetails(const Project& project) const;
    // By identifier: a find, then an update or an insert, with no transaction of its own.
    void upsert(const Project& project) const;
    void delete_(const std::string& id) const;
    std::int64_t count() const;
    void updateCurrentWordCount(const std::string& id, std::int64_t wordCount) const;

    // Never fails: an unreadable column takes its column's fallback.
    static Project map(const Row& row, const DateProviding& clock);

  private:
    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
