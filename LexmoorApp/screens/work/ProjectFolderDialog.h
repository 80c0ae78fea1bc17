#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/FilePicker.h"

namespace lexmoor::app::screens {

// The desktop's folder dialog: folders only, one at a time, run modally over `parent`.
class ProjectFolderDialog final : public FilePicker {
  public:
    explicit ProjectFolderDialog(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> chooseFolder(const QString& message,
                                                      const QString& prompt) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace lexmoor::app::screens
