#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "shell/FileRevealing.h"

namespace lexmoor::app {

// Reveals a file through the desktop's file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems with the file's URI, the file selected); where no
// manager answers, opens the folder holding it instead. The call is asynchronous, so a slow or
// missing manager never holds the main thread; the answer is handled there.
class FileManagerRevealer final : public QObject, public FileRevealing {
    Q_OBJECT

  public:
    using FolderOpener = std::function<void(const QUrl&)>;

    // `openFolder` absent: QDesktopServices::openUrl.
    explicit FileManagerRevealer(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 FolderOpener openFolder = {}, QObject* parent = nullptr);

    void reveal(const std::filesystem::path& file) override;

    static constexpr const char* kService = "org.freedesktop.FileManager1";
    static constexpr const char* kPath = "/org/freedesktop/FileManager1";

  private:
    QDBusConnection bus_;
    FolderOpener openFolder_;
};

}  // namespace lexmoor::app
