#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <vector>

class QPlainTextEdit;

namespace lexmoor::app::views {

// "About Quorvane": the mark, the name, the version, what Quorvane is, its licence and the
// credits for the fonts it draws with, and a link to the licence texts.
class AboutDialog final : public QDialog {
    Q_OBJECT

  public:
    // The one-line description under the name.
    static constexpr const char* kSummary = "A local-first writing tracker for the Linux desktop.";

    AboutDialog(const QString& version, QWidget* parent = nullptr);

    // Shows the licence texts (made on first use, then raised again).
    void showLicences();
    QDialog* licences() const { return licences_; }

    // Quorvane's own licence, then each credited font's copyright file that is installed (its
    // path in front); a missing or unreadable file is named with where to find it instead.
    static QString licenceTexts(const std::vector<std::filesystem::path>& creditFiles);
    // The Debian copyright files of the fonts the interface uses.
    static std::vector<std::filesystem::path> fontCopyrightFiles();

  private:
    QPointer<QDialog> licences_;
};

}  // namespace lexmoor::app::views
