#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/community/RemoteImagesSupport.h"
#include "app/support/Grab.h"
#include "community/CoverCache.h"
#include "community/RemoteCoverImage.h"
#include "community/RemoteImageLoader.h"
#include "support/ScriptedServer.h"

namespace lexmoor::testing {
namespace {

using app::community::CoverCache;
using app::community::RemoteCoverImage;
using app::community::RemoteImageLoader;

constexpr int kWidth = 84;
constexpr int kHeight = 126;

// A state whose service lives at `origin`, a loader and a cover cache of the test's own over
// the cache folder that XDG_CACHE_HOME names at the time of `open()`.
struct CoverGround {
    explicit CoverGround(const std::string& origin, RemoteImageLoader::Limits limits = {}) {
        app::AppState::Environment environment = harness.makeEnvironment();
        environment.configuration = PlatformConfiguration{origin, "1.0"};
        harness.state = std::make_unique<app::AppState>(std::move(environment));
        loader = std::make_unique<RemoteImageLoader>(limits);
    }
    CoverCache& open(CoverCache::Options options = {}) {
        cache = std::make_unique<CoverCache>(*loader, std::move(options));
        return *cache;
    }
    std::unique_ptr<RemoteCoverImage> view(std::optional<std::string> path) {
        if (!cache) {
            open();
        }
        auto made = std::make_unique<RemoteCoverImage>(*harness.state, std::move(path), kWidth,
                                                       kHeight, nullptr, cache.get());
        made->show();
        return made;
    }
    // The view shown and its load finished: its image, empty for the placeholder.
    QImage shown(std::optional<std::string> path) {
        auto made = view(std::move(path));
        settleLoads(*loader);
        return made->image();
    }

    AppStateHarness harness;
    std::unique_ptr<RemoteImageLoader> loader;
    std::unique_ptr<CoverCache> cache;
};

ScriptedServer::Script serving(QByteArray body) {
    return [body](const LoggedRequest&) { return ScriptedReply::ok(body.toStdString()); };
}

TEST(CoverCacheNames, AreTheSHA256OfTheAddressInLowercaseHex) {
    // Computed with sha256sum.
    EXPECT_EQ(CoverCache::fileName("https://covers.example/books/42.jpg"),
              "2aead22df93fc5d044ee4f4bedc80235e7a789f8c4f13edcf8072312baf442eb");
    EXPECT_EQ(CoverCache::fileName("https://covers.example/books/42.jpg?size=large"),
              "0ef6c2e51d9e282e95a53f22c5592c22eda60551766753d9bd47ffecd0cef9a6");
}

TEST(CoverCacheCaching, MemoryThenDiskThenNetworkOncePerAddress) {
    OwnCacheHome home;
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    CoverGround ground(server.origin() + "/api/");

    // A relative path resolves against the service's address.
    const std::string address = server.origin() + "/covers/1.png";
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    ASSERT_EQ(server.hits(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/covers/1.png");
    EXPECT_EQ(server.requests()[0].header("Authorization"), std::nullopt);
    const QString file = home.coversFolder() + "/" + CoverCache::fileName(address);
    ASSERT_TRUE(QFile::exists(file));

    // With its file gone, a second view in this run shows it at once, from memory.
    ASSERT_TRUE(QFile::remove(file));
    auto second = ground.view("/covers/1.png");
    EXPECT_FALSE(second->image().isNull());
    settleLoads(*ground.loader);
    EXPECT_EQ(server.hits(), 1u);

    // A full address is used unchanged; a new run reads its file without a request.
    const std::string full = server.origin() + "/covers/2.png";
    EXPECT_FALSE(ground.shown(full).isNull());
    EXPECT_EQ(server.hits(), 2u);
    CoverGround restarted(server.origin());
    EXPECT_FALSE(restarted.shown(full).isNull());
    EXPECT_EQ(server.hits(), 2u);

    // No path: the placeholder, and nothing asked.
    EXPECT_TRUE(ground.shown(std::nullopt).isNull());
    EXPECT_EQ(server.hits(), 2u);
}

TEST(CoverCacheCaching, TwoViewsAskingAtOnceShareOneRequest) {
    OwnCacheHome home;
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    CoverGround ground(server.origin());
    auto first = ground.view("/covers/1.png");
    auto second = ground.view("/covers/1.png");
    EXPECT_EQ(ground.loader->inFlightCount(), 1u);
    settleLoads(*ground.loader);
    EXPECT_FALSE(first->image().isNull());
    EXPECT_FALSE(second->image().isNull());
    EXPECT_EQ(server.hits(), 1u);
}

// Each case shows the placeholder and stores nothing; refused addresses are never asked for.
TEST(CoverCacheRefusals, ShowThePlaceholderAndStoreNothing) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="10" height="10"><image xlink:href="file:///etc/hosts" width="10" )"
        R"(height="10"/></svg>)";
    const std::string sixMiB =
        solidPicture({8, 8}, Qt::red).toStdString() + std::string(6 * 1024 * 1024, '\0');
    ScriptedServer server([&](const LoggedRequest& request) {
        const std::string& target = request.target;
        if (target == "/missing") {
            return ScriptedReply::withStatus(404, solidPicture({8, 8}, Qt::red).toStdString());
        }
        if (target == "/html") {
            return ScriptedReply::ok("<html><body>not a cover</body></html>")
                .withHeader("Content-Type", "text/html");
        }
        if (target == "/garbage") {
            return ScriptedReply::ok(std::string("\x01\x02garbage\xff\xfe", 11));
        }
        if (target == "/svg") {
            return ScriptedReply::ok(svg).withHeader("Content-Type", "image/svg+xml");
        }
        if (target == "/big") {
            return ScriptedReply::ok(sixMiB);
        }
        if (target == "/big-unannounced") {
            return ScriptedReply::unsized(sixMiB);
        }
        if (target == "/huge") {
            return ScriptedReply::ok(announcedHugePNG(20'000).toStdString());
        }
        if (target == "/to-file") {
            return ScriptedReply::redirect(302, "file:///etc/hosts");
        }
        return ScriptedReply::withStatus(500);
    });
    ScriptedServer stalled(
        [](const LoggedRequest&) { return ScriptedReply::stallBody("\x89PNG"); });

    struct Row {
        const char* name;
        std::string path;
        std::size_t hits;  // at the scripted server
    };
    const std::vector<Row> rows = {
        {"status 404", "/missing", 1},
        {"200 with text/html", "/html", 1},
        {"garbage", "/garbage", 1},
        {"an SVG naming a local file", "/svg", 1},
        {"6 MiB with Content-Length", "/big", 1},
        {"6 MiB without Content-Length", "/big-unannounced", 1},
        {"20,000 × 20,000 PNG of a few KB", "/huge", 1},
        {"a stalled body", stalled.origin() + "/stall", 0},
        {"a redirect to file:", "/to-file", 1},
        {"a file: path", "file:///etc/hosts", 0},
        {"a data: path", "data:image/png;base64,iVBORw0KGgo=", 0},
        {"http to another machine", "http://192.0.2.1/cover.png", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OwnCacheHome home;
        // A second in all, so the stalled body ends quickly.
        CoverGround ground(server.origin(), RemoteImageLoader::Limits{.totalMilliseconds = 1000});
        const std::size_t before = server.hits();
        auto view = ground.view(row.path);
        settleLoads(*ground.loader);
        EXPECT_TRUE(view->image().isNull());
        EXPECT_EQ(server.hits() - before, row.hits);
        EXPECT_TRUE(home.coverFiles().isEmpty()) << home.coverFiles().join(", ").toStdString();
        EXPECT_EQ(ground.loader->memoryBytes(), 0);
    }
    EXPECT_EQ(stalled.hits(), 1u);
}

TEST(CoverCacheFiles, ACorruptFileIsReplacedByTheNextDownload) {
    OwnCacheHome home;
    const QByteArray picture = solidPicture({60, 90}, Qt::darkCyan);
    ScriptedServer server(serving(picture));
    CoverGround ground(server.origin());
    const QString file =
        home.coversFolder() + "/" + CoverCache::fileName(server.origin() + "/covers/1.png");
    ASSERT_TRUE(QDir().mkpath(home.coversFolder()));
    {
        QFile corrupt(file);
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("not a picture");
    }
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    EXPECT_EQ(server.hits(), 1u);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), picture);
}

TEST(CoverCacheFiles, AFolderThatCannotBeMadeLeavesCoversInMemoryOnly) {
    OwnCacheHome home;
    {
        // The cache folder would be below this plain file.
        QFile plain(home.home.path() + "/com.quorvane.app");
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    // The harness's own home lives in the usual temporary folder; the covers get a fresh one.
    CoverGround ground(server.origin());
    QTemporaryDir temporary;
    ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temporary.path()));
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    EXPECT_EQ(server.hits(), 1u);
    EXPECT_FALSE(QFileInfo::exists(home.coversFolder()));
    EXPECT_EQ(QDir(home.home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"com.quorvane.app"});
    EXPECT_TRUE(QDir(temporary.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

TEST(CoverCacheFiles, NoCacheLocationMeansMemoryOnly) {
    OwnCacheHome home;
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    CoverGround ground(server.origin());
    ground.open(CoverCache::Options{.folder = std::nullopt});
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    EXPECT_FALSE(QFileInfo::exists(home.home.path() + "/com.quorvane.app"));
}

TEST(CoverCacheFiles, PastTheDiskLimitTheOldestFileGoesFirst) {
    OwnCacheHome home;
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    CoverGround ground(server.origin());
    ASSERT_TRUE(QDir().mkpath(home.coversFolder()));
    // Three earlier covers of 400 KiB, an hour apart: 1.2 MiB over a 1 MiB limit.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<QString> older;
    for (int age = 3; age >= 1; --age) {
        const QString name = CoverCache::fileName("https://covers.example/" + std::to_string(age));
        QFile file(home.coversFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400 * 1024, 'x'));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * age), QFileDevice::FileModificationTime));
        older.push_back(name);
    }
    ground.open(CoverCache::Options{.folder = home.coversFolder(), .diskLimitBytes = 1024 * 1024});
    EXPECT_FALSE(ground.shown("/covers/new.png").isNull());
    const QStringList files = home.coverFiles();
    EXPECT_FALSE(files.contains(older[0])) << "the oldest stays";
    EXPECT_TRUE(files.contains(older[1]));
    EXPECT_TRUE(files.contains(older[2]));
    EXPECT_TRUE(files.contains(CoverCache::fileName(server.origin() + "/covers/new.png")));
}

TEST(CoverCacheFiles, TheFolderIsClosedToOtherUsers) {
    OwnCacheHome home;
    ScriptedServer server(serving(solidPicture({60, 90}, Qt::darkCyan)));
    CoverGround ground(server.origin());
    EXPECT_FALSE(ground.shown("/covers/1.png").isNull());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(home.coversFolder()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST(RemoteCoverImagePaths, AReplyForAnOlderPathIsDroppedAndNoPathKeepsTheImage) {
    OwnCacheHome home;
    ScriptedServer server([](const LoggedRequest& request) {
        const bool red = request.target == "/red.png";
        return ScriptedReply::ok(solidPicture({60, 90}, red ? Qt::red : Qt::blue).toStdString());
    });
    CoverGround ground(server.origin());
    auto view = ground.view("/red.png");
    // Changed before the first reply arrives: only the second one is shown.
    view->setPath("/blue.png");
    settleLoads(*ground.loader);
    ASSERT_FALSE(view->image().isNull());
    EXPECT_EQ(view->image().pixelColor(5, 5), QColor(Qt::blue));
    view->setPath(std::nullopt);
    settleLoads(*ground.loader);
    EXPECT_EQ(view->image().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(RemoteCoverImagePicture, AspectFilledWithRoundedCornersOrThePlaceholder) {
    OwnCacheHome home;
    // Wide, with a green band in the middle third: aspect fill shows only the band.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int x = 100; x < 200; ++x) {
        for (int y = 0; y < 100; ++y) {
            wide.setPixelColor(x, y, QColor(Qt::green));
        }
    }
    ScriptedServer server(serving(encoded(wide, "PNG")));
    CoverGround ground(server.origin());
    auto cover = ground.view("/wide.png");
    settleLoads(*ground.loader);
    const QImage picture = renderTransparent(*cover).convertToFormat(QImage::Format_ARGB32);
    saveArtifact(picture, "community-cover");
    EXPECT_TRUE(near(picture.pixelColor(kWidth / 2, kHeight / 2), QColor(Qt::green)));
    EXPECT_TRUE(near(picture.pixelColor(3, kHeight / 2), QColor(Qt::green)));
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);

    auto placeholder = ground.view(std::nullopt);
    const QImage empty = renderTransparent(*placeholder).convertToFormat(QImage::Format_ARGB32);
    saveArtifact(empty, "community-cover-placeholder");
    EXPECT_EQ(empty.pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(empty.pixelColor(4, 4).alpha(), 0);
    EXPECT_LT(empty.pixelColor(4, 4).alpha(), 40);
}

// Closed while its cover loads: the load still ends (kept in memory and on disk for the next
// view), and the closed view is left alone.
TEST(RemoteCoverImageLifetime, AViewClosedWhileItsCoverLoadsIsLeftAlone) {
    OwnCacheHome home;
    HeldPictureServer server(solidPicture({60, 90}, Qt::red));
    CoverGround ground(server.origin());
    auto closed = ground.view("/covers/1.png");
    ASSERT_TRUE(server.holding(1));
    closed.reset();
    server.release();
    settleLoads(*ground.loader);
    EXPECT_EQ(home.coverFiles().size(), 1);
    const QImage again = ground.shown("/covers/1.png");
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(server.hits(), 1u);
}

}  // namespace
}  // namespace lexmoor::testing
