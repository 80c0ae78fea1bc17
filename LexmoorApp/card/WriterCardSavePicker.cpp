#include "card/WriterCardSavePicker.h"

#include <QFileDialog>

namespace lexmoor::app::card {

std::optional<std::filesystem::path> WriterCardSaveDialog::chooseSaveLocation(
    const QString& suggestedName) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.size() != 1 || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

}  // namespace lexmoor::app::card
