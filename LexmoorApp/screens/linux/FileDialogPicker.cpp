#include "screens/linux/FileDialogPicker.h"

#include <QDir>
#include <QFileDialog>

namespace lexmoor::app::screens {

namespace {

std::optional<std::filesystem::path> runDialog(QFileDialog& dialog) {
    // Qt's own dialog: it takes the application's palette, so it shows the scheme the writer
    // chose; a desktop's dialog would show the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.size() != 1 || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

}  // namespace

std::optional<std::filesystem::path> FileDialogPicker::chooseFolder(const QString& message,
                                                                    const QString& prompt) {
    QFileDialog dialog(parent_, message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    return runDialog(dialog);
}

std::optional<std::filesystem::path> FileDialogPicker::chooseFile(
    const QString& message, const QString& prompt, const std::filesystem::path& folder,
    const QStringList& nameFilters) {
    QFileDialog dialog(parent_, message, QString::fromStdString(folder.string()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
    }
    dialog.setLabelText(QFileDialog::Accept, prompt);
    return runDialog(dialog);
}

std::optional<std::filesystem::path> FileDialogPicker::chooseSaveLocation(
    const QString& suggestedName) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::home());
    dialog.selectFile(suggestedName);
    return runDialog(dialog);
}

}  // namespace lexmoor::app::screens
