// The StatusNotifierItem's picture as a host reads it off the private bus.

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/TrayDesktop.h"
#include "platform/PlatformHarness.h"
#include "shell/linux/StatusNotifierItem.h"
#include "shell/linux/TrayHostWatcher.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {
namespace {

using namespace testing::tray;

// The IconPixmap property as a host decodes it: ARGB32 in network byte order, every size.
std::vector<QImage> iconPixmapOf(const QDBusConnection& asking, const QString& service) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("IconPixmap");
    // Asked asynchronously: the item answers from this thread's event loop.
    QDBusPendingCall pending = asking.asyncCall(get);
    if (!pumpUntil([&] { return pending.isFinished(); }) || pending.isError()) {
        return {};
    }
    const QDBusArgument pixmaps =
        pending.reply().arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>();
    std::vector<QImage> images;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        if (width <= 0 || height <= 0 || bytes.size() != qsizetype{4} * width * height) {
            ADD_FAILURE() << "a pixmap of " << width << "x" << height << " holds " << bytes.size()
                          << " bytes";
            continue;
        }
        QImage image(width, height, QImage::Format_ARGB32);
        const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, in += 4) {
                image.setPixel(x, y, qRgba(in[1], in[2], in[3], in[0]));
            }
        }
        images.push_back(image);
    }
    pixmaps.endArray();
    return images;
}

TEST(TrayStatusNotifierItem, ThePictureTravelsAsArgbInNetworkByteOrder) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    const QString address = QString::fromStdString(bus);
    QDBusConnection asking = QDBusConnection::connectToBus(address, "asking-for-the-picture");

    // Four channels that differ, and a corner half transparent, so any swap shows.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(0x12, 0x34, 0x56, 0xff));
    picture.setPixel(0, 0, qRgba(0xab, 0xcd, 0xef, 0x80));
    QMenu menu;
    StatusNotifierItem item(QDBusConnection::connectToBus(address, "picture-item"), menu,
                            QIcon(QPixmap::fromImage(picture)));
    ASSERT_TRUE(item.isExported());

    const std::vector<QImage> images = iconPixmapOf(asking, item.serviceName());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.front().pixel(5, 9), qRgba(0x12, 0x34, 0x56, 0xff));
    EXPECT_EQ(images.front().pixel(0, 0), qRgba(0xab, 0xcd, 0xef, 0x80));
}

// The tray's own mark, as a host would draw it: kept to be looked at.
TEST(TrayStatusNotifierItem, TheTrayOffersItsMarkInEverySize) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    const QString address = QString::fromStdString(bus);
    FakeStatusNotifierWatcher host(bus);
    ASSERT_TRUE(host.service.ready());
    testing::AppStateHarness harness;
    AppState& state = harness.make();
    TrayIcon tray(state, std::make_unique<TrayHostWatcher>(
                             QDBusConnection::connectToBus(address, "mark-tray"), std::nullopt));
    ASSERT_EQ(tray.protocol(), TrayIcon::Protocol::statusNotifier);
    ASSERT_NE(tray.statusNotifierItem(), nullptr);
    EXPECT_EQ(tray.icon(), nullptr);

    const std::vector<QImage> images =
        iconPixmapOf(QDBusConnection::connectToBus(address, "asking-for-the-mark"),
                     tray.statusNotifierItem()->serviceName());
    std::vector<int> sides;
    for (const QImage& image : images) {
        sides.push_back(image.width());
        EXPECT_EQ(image.width(), image.height());
    }
    EXPECT_EQ(sides, (std::vector<int>{16, 22, 24, 32, 48, 64}));
    ASSERT_FALSE(images.empty());
    const QImage& largest = images.back();
    // Drawn: neither empty nor one flat colour.
    EXPECT_NE(largest.pixel(largest.width() / 2, largest.height() / 2), largest.pixel(0, 0));
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
    EXPECT_TRUE(largest.save(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/tray-status-notifier.png")));
}

}  // namespace
}  // namespace lexmoor::app
