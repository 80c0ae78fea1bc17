#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <optional>
#include <string>

#include "app/community/RemoteImagesSupport.h"
#include "app/support/Grab.h"
#include "community/AvatarView.h"
#include "community/RemoteImageLoader.h"
#include "design/Theme.h"
#include "support/ScriptedServer.h"

namespace lexmoor::testing {
namespace {

using app::community::AvatarView;
using app::community::RemoteImageLoader;

constexpr int kSize = 32;

QImage drawn(AvatarView& avatar) {
    return renderTransparent(avatar).convertToFormat(QImage::Format_ARGB32);
}

TEST(AvatarViewPicture, AWideImageFillsTheCircleAndTheCornersStayClear) {
    OwnCacheHome home;
    ScriptedServer server([](const LoggedRequest&) {
        return ScriptedReply::ok(solidPicture({300, 100}, Qt::red).toStdString());
    });
    RemoteImageLoader loader;
    AvatarView avatar(server.origin() + "/avatar.png", "Ann Lee", kSize, nullptr, &loader);
    avatar.show();
    settleLoads(loader);
    ASSERT_FALSE(avatar.image().isNull());
    const QImage picture = drawn(avatar);
    saveArtifact(picture.scaled(picture.size() * 4), "community-avatar-image");
    const QColor red(Qt::red);
    EXPECT_TRUE(near(picture.pixelColor(kSize / 2, kSize / 2), red));
    // Aspect fill, not fit: the circle's left and right edges are red too.
    EXPECT_TRUE(near(picture.pixelColor(1, kSize / 2), red, 40));
    EXPECT_TRUE(near(picture.pixelColor(kSize - 2, kSize / 2), red, 40));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(kSize - 1, 0), QPoint(0, kSize - 1), QPoint(kSize - 1, kSize - 1)}) {
        EXPECT_EQ(picture.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
    // The edge is antialiased: partly covered pixels between clear and full.
    bool partial = false;
    for (int x = 0; x < kSize / 2; ++x) {
        const int alpha = picture.pixelColor(x, 4).alpha();
        partial = partial || (alpha > 0 && alpha < 255);
    }
    EXPECT_TRUE(partial);
    EXPECT_EQ(server.hits(), 1u);
}

TEST(AvatarViewPicture, WithoutAnAddressWhiteInitialsOnTheGradientAndNoRequest) {
    OwnCacheHome home;
    ScriptedServer server([](const LoggedRequest&) { return ScriptedReply::withStatus(404); });
    RemoteImageLoader loader;
    AvatarView avatar(std::nullopt, "Ann Lee", kSize, nullptr, &loader);
    avatar.show();
    EXPECT_EQ(loader.inFlightCount(), 0u);
    EXPECT_EQ(avatar.initials(), "AL");
    const QImage picture = drawn(avatar);
    saveArtifact(picture.scaled(picture.size() * 4), "community-avatar-initials");
    int white = 0;
    int warm = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            white += near(pixel, Qt::white, 30) ? 1 : 0;
            // Ember to gold: red high, blue low.
            warm += pixel.alpha() == 255 && pixel.red() > 200 && pixel.blue() < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(warm, kSize * kSize / 2);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(server.hits(), 0u);
}

// No address it may fetch, or one that fails: the badge stays, silently.
TEST(AvatarViewPicture, ARefusedOrFailedAddressKeepsTheBadge) {
    OwnCacheHome home;
    ScriptedServer server([](const LoggedRequest&) { return ScriptedReply::withStatus(404); });
    RemoteImageLoader loader;
    const std::string addresses[] = {server.origin() + "/missing.png", "file:///etc/hosts",
                                     "http://192.0.2.1/a.png", "not an address"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        AvatarView avatar(address, "Ann Lee", kSize, nullptr, &loader);
        avatar.show();
        settleLoads(loader);
        EXPECT_TRUE(avatar.image().isNull());
        EXPECT_TRUE(near(drawn(avatar).pixelColor(kSize / 2, 3).toRgb(),
                         app::design::Theme::brandGradient().stops().front().second, 60));
    }
    EXPECT_EQ(server.hits(), 1u);
}

// Closed while its picture loads: the load still ends and is kept for the next asker, the
// closed view is left alone, and a view still open gets the picture.
TEST(AvatarViewLifetime, AViewClosedWhileItsPictureLoadsIsLeftAlone) {
    OwnCacheHome home;
    HeldPictureServer server(solidPicture({40, 40}, Qt::red));
    RemoteImageLoader loader;
    const std::string address = server.origin() + "/avatar.png";
    auto closed = std::make_unique<AvatarView>(address, "Ann Lee", kSize, nullptr, &loader);
    AvatarView open(address, "Bo Park", kSize, nullptr, &loader);
    closed->show();
    open.show();
    ASSERT_TRUE(server.holding(1));
    closed.reset();
    server.release();
    settleLoads(loader);
    EXPECT_FALSE(open.image().isNull());
    EXPECT_TRUE(loader.cached(address).has_value());
    EXPECT_EQ(server.hits(), 1u);
}

// The loader itself going while a picture loads cancels its askers: the view keeps its badge.
TEST(AvatarViewLifetime, ALoaderClosedWhileLoadingLeavesTheBadge) {
    OwnCacheHome home;
    HeldPictureServer server(solidPicture({40, 40}, Qt::red));
    auto loader = std::make_unique<RemoteImageLoader>();
    AvatarView avatar(server.origin() + "/avatar.png", "Ann Lee", kSize, nullptr, loader.get());
    avatar.show();
    ASSERT_TRUE(server.holding(1));
    loader.reset();
    server.release();
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(avatar.image().isNull());
    EXPECT_EQ(avatar.initials(), "AL");
}

}  // namespace
}  // namespace lexmoor::testing
