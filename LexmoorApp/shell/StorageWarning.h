#pragma once

#include <filesystem>
#include <string>

#include "model/LexmoorError.h"

namespace lexmoor::app {

// Why a data scope's database did not open, in the writer's words: which file, what is wrong
// with it, and what the writer can do. It follows the notice that storage is temporary.
// The path is for the writer's eyes only; the engine's own words (SQLite's) belong in the log,
// which never holds the path.
std::string storageWarningText(const std::filesystem::path& file, const LexmoorError& failure);

}  // namespace lexmoor::app
