#include "community/RemoteImageLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>

#include "community/GuardedContinuation.h"
#include "community/WebURL.h"
#include "service-client/ServiceAddress.h"

namespace lexmoor::app::community {
namespace {

// Several pictures at once, but never so many downloads that a long list floods the network.
constexpr int kWorkers = 4;

bool allowedFormat(const QByteArray& format) {
    // SVG and the rest are refused: an SVG can name other files, and the other decoders are
    // more than pictures from the network need.
    return format == "png" || format == "jpeg" || format == "jpg" || format == "gif" ||
           format == "webp";
}

}  // namespace

RemoteImageLoader::RemoteImageLoader(Limits limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    pool_.setMaxThreadCount(kWorkers);
}

RemoteImageLoader::~RemoteImageLoader() {
    stop_.request_stop();
    pool_.waitForDone();
    // Askers still waiting see their futures cancelled when the promises go.
}

RemoteImageLoader& RemoteImageLoader::shared() {
    static QPointer<RemoteImageLoader> instance;
    if (instance.isNull()) {
        instance = new RemoteImageLoader(Limits{}, QCoreApplication::instance());
    }
    return *instance;
}

bool RemoteImageLoader::mayFetch(std::string_view address) {
    if (!webURL(address)) {
        return false;
    }
    const auto parts = address::parse(address);
    // The service's own rule: http or https, and plain http only to this machine.
    return parts && !address::refusal(*parts);
}

std::optional<QImage> RemoteImageLoader::cached(const std::string& address) {
    const auto found = index_.find(address);
    if (found == index_.end()) {
        return std::nullopt;
    }
    memory_.splice(memory_.begin(), memory_, found->second);
    return found->second->second;
}

QFuture<QImage> RemoteImageLoader::image(const std::string& address) {
    return image(address, [this, address](std::stop_token stop) {
        const auto bytes = download(address, std::move(stop));
        return bytes ? decode(*bytes) : QImage();
    });
}

QFuture<QImage> RemoteImageLoader::image(const std::string& address, Job job) {
    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    QFuture<QImage> future = promise->future();
    std::optional<QImage> ready;
    if (!mayFetch(address)) {
        ready = QImage();
    } else {
        ready = cached(address);
    }
    if (ready) {
        promise->addResult(*ready);
        promise->finish();
        return future;
    }
    auto& waiting = inFlight_[address];
    waiting.push_back(std::move(promise));
    if (waiting.size() == 1) {
        auto work =
            QtConcurrent::run(&pool_, [job = std::move(job), stop = stop_.get_token()]() -> QImage {
                try {
                    return job(stop);
                } catch (...) {
                    // A picture that fails is no picture; nothing else is lost.
                    return QImage();
                }
            });
        continueWhileAlive(std::move(work), this,
                           [this, address](const QImage& image) { finish(address, image); });
    }
    return future;
}

void RemoteImageLoader::finish(const std::string& address, const QImage& image) {
    const auto found = inFlight_.find(address);
    if (found == inFlight_.end()) {
        return;
    }
    const std::vector<Promise> waiting = std::move(found->second);
    inFlight_.erase(found);
    if (!image.isNull()) {
        remember(address, image);
    }
    for (const Promise& promise : waiting) {
        promise->addResult(image);
        promise->finish();
    }
}

void RemoteImageLoader::remember(const std::string& address, const QImage& image) {
    const qsizetype size = image.sizeInBytes();
    if (size > limits_.memoryBytes || index_.contains(address)) {
        return;
    }
    memory_.emplace_front(address, image);
    index_.emplace(address, memory_.begin());
    memoryBytes_ += size;
    while (memoryBytes_ > limits_.memoryBytes && !memory_.empty()) {
        memoryBytes_ -= memory_.back().second.sizeInBytes();
        index_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

std::optional<QByteArray> RemoteImageLoader::download(const std::string& address,
                                                      std::stop_token stop) const {
    if (!mayFetch(address)) {
        return std::nullopt;
    }
    CurlTransport::RequestOptions options;
    options.maxBodyBytes = limits_.maxBodyBytes;
    options.totalTimeoutMilliseconds = limits_.totalMilliseconds;
    options.hopFilter = [](const address::URLParts& target) -> std::optional<std::string> {
        if (mayFetch(target.url)) {
            return std::nullopt;
        }
        return std::string("The picture's address was redirected to one that is not allowed.");
    };
    try {
        const HTTPResponse response =
            transport_.send({"GET", address, {}, std::nullopt}, options, std::move(stop));
        if (response.statusCode != 200) {
            return std::nullopt;
        }
        return QByteArray(response.data.data(), static_cast<qsizetype>(response.data.size()));
    } catch (const HTTPTransportError&) {
        return std::nullopt;
    }
}

QImage RemoteImageLoader::decode(const QByteArray& bytes) {
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kAllocationLimitMiB); });
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer);
    // What the bytes are, never what a name or a header claims.
    reader.setDecideFormatFromContent(true);
    if (!allowedFormat(reader.format())) {
        return {};
    }
    // Refused from the header alone, before any pixel is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxEdge || size.height() > kMaxEdge) {
        return {};
    }
    QImage image;
    if (!reader.read(&image)) {
        return {};
    }
    return image;
}

}  // namespace lexmoor::app::community
