#include "community/CoverCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace lexmoor::app::community {
namespace {

// The folder, made when missing and closed to other users; absent when it cannot be made or
// is not a folder of this user's own (a planted link, say): covers then stay in memory.
std::optional<QDir> preparedFolder(const QString& path) {
    if (!QDir().mkpath(path)) {
        return std::nullopt;
    }
    struct stat status {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    if ((status.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        return std::nullopt;
    }
    return QDir(path);
}

bool isCoverFileName(const QString& name) {
    if (name.size() != 64) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Oldest modification first until the folder fits; the file just written stays.
void evict(const QDir& folder, qint64 limit, const QString& keep) {
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                                     QDir::Time | QDir::Reversed);
    qint64 total = 0;
    std::vector<QFileInfo> covers;
    for (const QFileInfo& file : files) {
        if (isCoverFileName(file.fileName())) {
            total += file.size();
            covers.push_back(file);
        }
    }
    for (const QFileInfo& file : covers) {
        if (total <= limit) {
            break;
        }
        if (file.fileName() != keep && QFile::remove(file.filePath())) {
            total -= file.size();
        }
    }
}

}  // namespace

CoverCache::CoverCache(RemoteImageLoader& loader, Options options, QObject* parent)
    : QObject(parent), loader_(loader), options_(std::move(options)) {}

CoverCache& CoverCache::shared() {
    static QPointer<CoverCache> instance;
    if (instance.isNull()) {
        instance =
            new CoverCache(RemoteImageLoader::shared(), Options(), QCoreApplication::instance());
    }
    return *instance;
}

std::optional<QString> defaultCoverFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        return std::nullopt;
    }
    return base + QStringLiteral("/com.quorvane.app/covers");
}

QString CoverCache::fileName(const std::string& address) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(address.data(), static_cast<qsizetype>(address.size())),
        QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

QFuture<QImage> CoverCache::image(const std::string& address) {
    RemoteImageLoader* loader = &loader_;
    return loader_.image(address,
                         [loader, address, folder = options_.folder,
                          limit = options_.diskLimitBytes](std::stop_token stop) -> QImage {
                             const QString name = fileName(address);
                             const auto maxBytes =
                                 static_cast<qint64>(loader->limits().maxBodyBytes);
                             if (folder) {
                                 // A file too large or undecodable is passed over; the next
                                 // download replaces it.
                                 QFile file(*folder + u'/' + name);
                                 if (file.open(QIODevice::ReadOnly) && file.size() <= maxBytes) {
                                     QImage image = RemoteImageLoader::decode(file.read(maxBytes));
                                     if (!image.isNull()) {
                                         return image;
                                     }
                                 }
                             }
                             const auto bytes = loader->download(address, std::move(stop));
                             if (!bytes) {
                                 return {};
                             }
                             QImage image = RemoteImageLoader::decode(*bytes);
                             if (image.isNull() || !folder) {
                                 return image;
                             }
                             if (const auto directory = preparedFolder(*folder)) {
                                 QSaveFile file(directory->filePath(name));
                                 if (file.open(QIODevice::WriteOnly) &&
                                     file.write(*bytes) == bytes->size() && file.commit()) {
                                     evict(*directory, limit, name);
                                 }
                             }
                             return image;
                         });
}

}  // namespace lexmoor::app::community
