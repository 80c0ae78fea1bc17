#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace lexmoor::app {

// Lets the user pick a folder, a file to open or a place to save, modally; none when the user
// cancels. The screens reach the desktop's file dialog through this seam so tests can answer
// it.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    // `message` titles the dialog; `prompt` labels its accept button.
    virtual std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                              const QString& prompt) = 0;
    // One existing file, starting in `folder`; `nameFilters` as the dialog takes them
    // ("Applications (*.desktop)"), empty for every file.
    virtual std::optional<std::filesystem::path> chooseFile(const QString& message,
                                                            const QString& prompt,
                                                            const std::filesystem::path& folder,
                                                            const QStringList& nameFilters) = 0;
    // Where to write a new file, `suggestedName` proposed; new folders may be made.
    virtual std::optional<std::filesystem::path> chooseSaveLocation(
        const QString& suggestedName) = 0;
};

}  // namespace lexmoor::app
