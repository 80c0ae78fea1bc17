#include "screens/work/ProjectFolderDialog.h"

#include <QFileDialog>

namespace lexmoor::app::screens {

std::optional<std::filesystem::path> ProjectFolderDialog::chooseFolder(const QString& message,
                                                                       const QString& prompt) {
    QFileDialog dialog(parent_, message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.size() != 1 || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

}  // namespace lexmoor::app::screens
