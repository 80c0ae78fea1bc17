#pragma once

#include <filesystem>

namespace lexmoor::app {

// Shows a file in the desktop's file manager, selected where the manager can do that.
// Called on the main thread; returns at once and reports nothing: a manager that cannot be
// reached leaves the writer where they were.
class FileRevealing {
  public:
    virtual ~FileRevealing() = default;

    virtual void reveal(const std::filesystem::path& file) = 0;
};

}  // namespace lexmoor::app
