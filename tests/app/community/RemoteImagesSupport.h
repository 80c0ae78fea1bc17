#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "app/QtTestApplication.h"
#include "community/CoverCache.h"
#include "community/RemoteImageLoader.h"
#include "support/ScriptedServer.h"

namespace lexmoor::testing {

// Sets an environment variable for the life of the guard and restores it after.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// A cache folder of the test's own: XDG_CACHE_HOME points into a fresh temporary folder.
struct OwnCacheHome {
    OwnCacheHome() { qtTestApplication(); }
    QString coversFolder() const { return home.path() + "/com.quorvane.app/covers"; }
    QStringList coverFiles() const {
        return QDir(coversFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir home;
    ScopedVariable variable{"XDG_CACHE_HOME", QFile::encodeName(home.path())};
};

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

inline QByteArray solidPicture(QSize size, QColor colour, const char* format = "PNG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, format);
}

// A valid PNG that announces `side` × `side` pixels in a few hundred bytes: its pixel data
// is far too short, which only matters to a decoder that starts reading it.
inline QByteArray announcedHugePNG(std::uint32_t side) {
    const auto crc32 = [](const QByteArray& data) {
        std::uint32_t crc = 0xffffffffu;
        for (const char byte : data) {
            crc ^= static_cast<std::uint8_t>(byte);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
            }
        }
        return ~crc;
    };
    const auto bigEndian = [](std::uint32_t value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc32(typed));
    };
    QByteArray header = bigEndian(side) + bigEndian(side);
    header.append(char(8)).append(char(2)).append(3, '\0');              // 8-bit RGB
    const QByteArray pixels = qCompress(QByteArray(1024, '\0')).mid(4);  // zlib stream only
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels) +
           chunk("IEND", {});
}

// A server whose every picture waits until the test opens the gate, so a view can be closed
// while its load is still running. The wait is bounded: a test that never opens it fails.
class HeldPictureServer {
  public:
    explicit HeldPictureServer(QByteArray picture)
        : server_([picture, gate = opened_.get_future().share(),
                   arrived = arrived_](const LoggedRequest&) {
              ++*arrived;
              EXPECT_EQ(gate.wait_for(std::chrono::seconds(20)), std::future_status::ready);
              return ScriptedReply::ok(picture.toStdString());
          }) {}
    ~HeldPictureServer() { release(); }

    std::string origin() const { return server_.origin(); }
    // True once `count` requests are being held (bounded wait).
    bool holding(std::size_t count) const {
        return QTest::qWaitFor([&] { return *arrived_ >= count; }, 20'000);
    }
    std::size_t hits() const { return server_.hits(); }
    void release() {
        if (!released_) {
            released_ = true;
            opened_.set_value();
        }
    }

  private:
    // Before the server: its script holds both.
    std::promise<void> opened_;
    std::shared_ptr<std::atomic<std::size_t>> arrived_ =
        std::make_shared<std::atomic<std::size_t>>(0);
    bool released_ = false;
    ScriptedServer server_;
};

// Waits, boundedly, for a future of the main thread's loader to finish; its value.
inline QImage awaitImage(QFuture<QImage> future) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20'000));
    return future.isFinished() && future.resultCount() > 0 ? future.result() : QImage();
}

// Waits until the loader has nothing in flight, then lets the widgets' continuations run.
inline void settleLoads(app::community::RemoteImageLoader& loader) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.inFlightCount() == 0; }, 20'000));
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
}

inline bool near(QColor actual, QColor expected, int tolerance = 12) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

}  // namespace lexmoor::testing
