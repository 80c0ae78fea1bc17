#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Database.h"

namespace lexmoor {

// One schema step: brings the database to `version` by running its SQL.
struct Migration {
    std::int64_t version = 0;
    // Short name for the log and for errors.
    std::string name;
    std::function<void(Database&)> up;
};

namespace Migrations {

// The store's schema steps, in version order: 1 the initial schema, 2 the reserved
// word-count source column, 3 sprints.
const std::vector<Migration>& all();

// An index added after the last step, created at every open when its table exists. Adding an
// index needs no new schema version, so a file stays readable by builds that know only the
// steps above.
struct EnsuredIndex {
    std::string_view table;
    std::string_view sql;
};
// Samples of a document and of a project in time order: the typing pace and the project's
// document lines read one document's or one project's samples by time.
const std::vector<EnsuredIndex>& ensuredIndexes();

}  // namespace Migrations
}  // namespace lexmoor
