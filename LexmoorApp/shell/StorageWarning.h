#pragma once

#include <filesystem>
#include <string>

#include "model/LexmoorError.h"

namespace lexmoor::app {

// What the writer reads when a data scope's database did not open: which file, what is wrong
// with it in plain words, that what is recorded now is not kept, and what the writer can do.
// The path is for the writer's eyes only; the engine's own words (SQLite's) belong in the log,
// which never holds the path.
std::string storageWarningText(const std::filesystem::path& file, const LexmoorError& failure);

}  // namespace lexmoor::app
