#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

}  // namespace Migrations
}  // namespace lexmoor
