#pragma once

#include <filesystem>
#include <vector>

#include "shell/FileRevealing.h"

namespace lexmoor::fakes {

// Remembers every file it was asked to show.
class FakeFileRevealing final : public app::FileRevealing {
  public:
    void reveal(const std::filesystem::path& file) override { revealed.push_back(file); }

    std::vector<std::filesystem::path> revealed;
};

}  // namespace lexmoor::fakes
