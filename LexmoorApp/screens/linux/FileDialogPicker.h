#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/FilePicker.h"

namespace lexmoor::app::screens {

// The desktop's file dialogs (Qt's, or the portal's where the platform theme uses one), run
// modally over `parent`.
class FileDialogPicker : public FilePicker {
  public:
    explicit FileDialogPicker(QWidget* parent) : parent_(parent) {}

    std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                      const QString& prompt) override;
    std::optional<std::filesystem::path> chooseFile(const QString& message, const QString& prompt,
                                                    const std::filesystem::path& folder,
                                                    const QStringList& nameFilters) override;
    std::optional<std::filesystem::path> chooseSaveLocation(const QString& suggestedName) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace lexmoor::app::screens
