#include "screens/settings/linux/FileManagerRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QPointer>
#include <QStringList>

namespace lexmoor::app {

FileManagerRevealer::FileManagerRevealer(QDBusConnection bus, FolderOpener openFolder,
                                         QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openFolder_(std::move(openFolder)) {
    if (!openFolder_) {
        openFolder_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
}

void FileManagerRevealer::reveal(const std::filesystem::path& file) {
    const QString path = QString::fromStdString(file.string());
    const QUrl fileUrl = QUrl::fromLocalFile(path);
    const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string()));
    if (!bus_.isConnected()) {
        openFolder_(folderUrl);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "ShowItems");
    call << QStringList{QString::fromLatin1(fileUrl.toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, folderUrl](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) {
                    openFolder_(folderUrl);
                }
            });
}

}  // namespace lexmoor::app
