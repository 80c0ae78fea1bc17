#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <string_view>

#include "app/community/RemoteImagesSupport.h"
#include "community/RemoteImageLoader.h"
#include "support/ScriptedServer.h"

namespace lexmoor::testing {
namespace {

using app::community::RemoteImageLoader;

TEST(RemoteImageLoaderAddresses, OnlyHTTPSOrHTTPToThisMachine) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://covers.example/a.png", true},
        {"HTTPS://covers.example/a.png", true},
        {"http://127.0.0.1:8080/a.png", true},
        {"http://localhost/a.png", true},
        {"http://[::1]/a.png", true},
        {"http://192.0.2.1/a.png", false},
        {"http://covers.example/a.png", false},
        {"file:///etc/hosts", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"ftp://covers.example/a.png", false},
        {"https://", false},
        {" https://covers.example/a.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RemoteImageLoader::mayFetch(c.address), c.allowed);
    }
}

TEST(RemoteImageLoaderDecoding, PNGJPEGGIFAndWebPOnlyDecidedByContent) {
    qtTestApplication();
    struct Case {
        const char* format;
        bool decoded;
    };
    // WebP comes with the image-format plugins that tools/install-deps.sh installs.
    const Case cases[] = {
        {"PNG", true},  {"JPEG", true}, {"GIF", true},  {"WEBP", true},
        {"BMP", false}, {"PPM", false}, {"ICO", false},
    };
    // Qt writes no GIF: a red 20 × 10 one made by ImageMagick.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x14, 0x00, 0x0a, 0x00, 0xf0,
                                 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x14,
                                 0x00, 0x0a, 0x00, 0x00, 0x02, 0x0c, 0x84, 0x8f, 0xa9, 0xcb, 0xed,
                                 0x0f, 0xa3, 0x9c, 0xb4, 0xda, 0xeb, 0x0a, 0x00, 0x3b};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QByteArray bytes = std::string_view(c.format) == "GIF"
                                     ? QByteArray(reinterpret_cast<const char*>(gif), sizeof gif)
                                     : solidPicture({20, 10}, Qt::red, c.format);
        ASSERT_FALSE(bytes.isEmpty());
        const QImage image = RemoteImageLoader::decode(bytes);
        EXPECT_EQ(!image.isNull(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(image.size(), QSize(20, 10));
        }
    }
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<rect width="10" height="10" fill="red"/></svg>)";
    EXPECT_TRUE(RemoteImageLoader::decode(svg).isNull());
    // The edge limit holds at the header: 8000 passes the check, 8001 does not.
    EXPECT_TRUE(RemoteImageLoader::decode(announcedHugePNG(8001)).isNull());
    EXPECT_TRUE(RemoteImageLoader::decode(announcedHugePNG(20'000)).isNull());
}

TEST(RemoteImageLoaderMemory, KeepsTheMostRecentlyUsedWithinItsBudget) {
    qtTestApplication();
    ScriptedServer server([](const LoggedRequest&) {
        return ScriptedReply::ok(solidPicture({100, 100}, Qt::red).toStdString());
    });
    // Room for two 100 × 100 images of 40,000 bytes.
    RemoteImageLoader loader(RemoteImageLoader::Limits{.memoryBytes = 90'000});
    const std::string a = server.origin() + "/a", b = server.origin() + "/b",
                      c = server.origin() + "/c";
    EXPECT_FALSE(awaitImage(loader.image(a)).isNull());
    EXPECT_FALSE(awaitImage(loader.image(b)).isNull());
    ASSERT_TRUE(loader.cached(a));  // a is now the most recent
    EXPECT_FALSE(awaitImage(loader.image(c)).isNull());
    EXPECT_TRUE(loader.cached(a));
    EXPECT_FALSE(loader.cached(b));
    EXPECT_TRUE(loader.cached(c));
    EXPECT_LE(loader.memoryBytes(), 90'000);
    EXPECT_FALSE(awaitImage(loader.image(a)).isNull());
    EXPECT_EQ(server.hits(), 3u);
}

}  // namespace
}  // namespace lexmoor::testing
