#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "service-client/linux/CurlTransport.h"

namespace lexmoor::app::community {

struct RemoteImageLimits {
    std::size_t maxBodyBytes = 5 * 1024 * 1024;
    // The whole download, redirects included.
    long totalMilliseconds = 15'000;
    // Decoded images kept, by QImage::sizeInBytes; least recently used go first.
    qsizetype memoryBytes = 32 * 1024 * 1024;
};

// Loads the pictures that addresses from the service or from profiles point at (covers,
// avatars): no token and no service headers, only web addresses that pass `mayFetch`, a
// status of 200, a bounded body and time, and a bounded decoder that reads PNG, JPEG, GIF and
// WebP only. Downloads and decoding run on the loader's own worker threads; the memory of
// decoded images, and the requests in flight, belong to the main thread.
class RemoteImageLoader : public QObject {
    Q_OBJECT

  public:
    using Limits = RemoteImageLimits;

    // Longest edge a picture may announce; larger ones are refused before decoding.
    static constexpr int kMaxEdge = 8000;
    // QImageReader's allocation limit, in MiB, for every reader of the process.
    static constexpr int kAllocationLimitMiB = 64;

    // What a job does on a worker thread to produce an image (empty when it has none).
    using Job = std::function<QImage(std::stop_token)>;

    explicit RemoteImageLoader(Limits limits = {}, QObject* parent = nullptr);
    // Stops the downloads in flight and waits for the workers.
    ~RemoteImageLoader() override;

    // The process's loader, made on first use on the main thread and owned by the
    // application object.
    static RemoteImageLoader& shared();

    // Whether an address may be fetched at all: a web address (`webURL`) that is https, or
    // plain http to this machine. Every redirect target is held to the same rule.
    static bool mayFetch(std::string_view address);

    // Main thread. The decoded image kept for `address`, marked as recently used.
    std::optional<QImage> cached(const std::string& address);

    // Main thread. The image at `address` from memory or the network; an empty image when it
    // is refused or fails. Askers of an address already in flight share its one request.
    QFuture<QImage> image(const std::string& address);
    // The same, with `job` producing the image on a worker when memory has none (the cover
    // cache reads its files there before downloading).
    QFuture<QImage> image(const std::string& address, Job job);

    // Any thread, blocking: the body at `address` under the limits, or absent on a refusal,
    // a transport failure or a status other than 200.
    std::optional<QByteArray> download(const std::string& address, std::stop_token stop) const;
    // Any thread: the decoded image, or an empty one for anything but a PNG, JPEG, GIF or
    // WebP within the size limits.
    static QImage decode(const QByteArray& bytes);

    const Limits& limits() const { return limits_; }
    // Main thread.
    qsizetype memoryBytes() const { return memoryBytes_; }
    std::size_t inFlightCount() const { return inFlight_.size(); }

  private:
    using Promise = std::shared_ptr<QPromise<QImage>>;

    void finish(const std::string& address, const QImage& image);
    void remember(const std::string& address, const QImage& image);

    const Limits limits_;
    // Thread-safe; used by the workers.
    mutable CurlTransport transport_;
    std::stop_source stop_;
    // Least recently used last. Main thread.
    std::list<std::pair<std::string, QImage>> memory_;
    std::unordered_map<std::string, std::list<std::pair<std::string, QImage>>::iterator> index_;
    qsizetype memoryBytes_ = 0;
    // The askers of each address being fetched. Main thread.
    std::unordered_map<std::string, std::vector<Promise>> inFlight_;
    // Declared last: destroyed first, so no worker outlives the fields it reads.
    QThreadPool pool_;
};

}  // namespace lexmoor::app::community
