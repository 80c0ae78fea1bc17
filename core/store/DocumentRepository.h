#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Document.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The documents seen in writing applications (table `documents`). Every lookup matches its
// text exactly, byte for byte; a NULL column never matches. Keeps nothing but the shared
// database; every operation passes the database's errors on unchanged.
class DocumentRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    DocumentRepository(std::shared_ptr<Database> database,
                       std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit DocumentRepository(std::shared_ptr<Database> database);

    void insert(const Document& document) const;
    void update(const Document& document) const;
    // By identifier: a find, then an update or an insert, with no transaction of its own.
    void upsert(const Document& document) const;
    std::optional<Document> find(const std::string& id) const;
    void delete_(const std::string& id) const;

    // The first match SQLite returns.
    std::optional<Document> findByStableIdentifier(const std::string& stableIdentifier) const;
    std::optional<Document> findByFilePath(const std::string& filePath) const;
    // The most recently seen document of that name, in that application when one is given,
    // else in any application.
    std::optional<Document> findByDisplayName(
        const std::string& displayName, const std::optional<std::string>& applicationID) const;

    // Most recently seen first.
    std::vector<Document> all() const;
    std::vector<Document> documentsForProject(const std::string& projectID) const;

    // Sets only the last-seen time.
    void touch(const std::string& id, Date at) const;
    // Sets only the project; an absent project clears it.
    void assignProject(const std::string& documentID,
                       const std::optional<std::string>& projectID) const;
    // Removes every document no session refers to.
    void deleteOrphans() const;

    // Never fails: an unreadable column takes its column's fallback.
    static Document map(const Row& row, const DateProviding& clock);

  private:
    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
