#pragma once

#include <QString>
#include <filesystem>
#include <optional>

namespace lexmoor::app {

// Lets the user pick one folder, modally; none when the user cancels. The screens reach the
// desktop's file dialog through this seam so tests can answer it.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    // `message` titles the dialog; `prompt` labels its accept button.
    virtual std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                              const QString& prompt) = 0;
};

}  // namespace lexmoor::app
