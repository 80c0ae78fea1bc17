#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "community/RemoteImageLoader.h"

namespace lexmoor::app::community {

// "com.quorvane.app/covers" in the user's cache folder, or absent when the system names none.
// Never the temporary folder, which other users can reach.
std::optional<QString> defaultCoverFolder();

struct CoverCacheOptions {
    // Absent: no files, memory only.
    std::optional<QString> folder = defaultCoverFolder();
    qint64 diskLimitBytes = 100 * 1024 * 1024;
};

// Book covers: the loader's memory first, then a file of the downloaded bytes in the cache
// folder, then the network, so a cover is fetched once and read from disk in later runs.
// Files are named by the SHA-256 of the address; past the disk limit the files changed
// longest ago go first. All file work runs on the loader's workers.
class CoverCache : public QObject {
    Q_OBJECT

  public:
    using Options = CoverCacheOptions;

    explicit CoverCache(RemoteImageLoader& loader, Options options = Options(),
                        QObject* parent = nullptr);

    // The process's cover cache over the shared loader, made on first use on the main thread.
    static CoverCache& shared();

    // The 64 lowercase hexadecimal digits of the SHA-256 of the address text.
    static QString fileName(const std::string& address);

    // Main thread; see RemoteImageLoader::cached.
    std::optional<QImage> cached(const std::string& address) { return loader_.cached(address); }
    // Main thread. The cover at `address`, or an empty image when there is none.
    QFuture<QImage> image(const std::string& address);

    RemoteImageLoader& loader() const { return loader_; }
    const Options& options() const { return options_; }

  private:
    RemoteImageLoader& loader_;
    const Options options_;
};

}  // namespace lexmoor::app::community
