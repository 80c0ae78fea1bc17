#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QUrl>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/ScreenFixture.h"
#include "fakes/FakeKeysymSource.h"
#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"
#include "screens/settings/SettingsView.h"
#include "screens/settings/linux/FileManagerRevealer.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::FileManagerRevealer;

// One ShowItems call as the file manager received it.
struct ShowItems {
    std::vector<std::string> uris;
    std::string startupID;
};

// org.freedesktop.FileManager1 on the private session bus, reporting each ShowItems.
FakeBusService::Handler fileManager(Reports<ShowItems>& calls) {
    return [&calls](sd_bus_message* call) {
        if (std::string(sd_bus_message_get_member(call)) != "ShowItems") {
            return -EINVAL;
        }
        char** uris = nullptr;
        const char* startup = nullptr;
        if (sd_bus_message_read_strv(call, &uris) < 0 ||
            sd_bus_message_read(call, "s", &startup) < 0) {
            return -EINVAL;
        }
        ShowItems received{.uris = {}, .startupID = startup};
        for (char** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
            received.uris.emplace_back(*uri);
            std::free(*uri);
        }
        std::free(uris);
        calls.add(std::move(received));
        return sd_bus_reply_method_return(call, "");
    };
}

// Runs the event loop until `done`, or fails after the generous bound.
bool processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(std::chrono::milliseconds(kGenerousTimeout).count());
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(FileReveal, TheSettingsPageShowsTheCommunityFileInTheFileManager) {
    qtTestApplication();
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    Reports<ShowItems> calls;
    FakeBusService manager(bus, FileManagerRevealer::kService, FileManagerRevealer::kPath,
                           fileManager(calls));
    ASSERT_TRUE(manager.ready());
    ScreenFixture ground;
    app::settings::SettingsView view(
        ground.state(),
        {.revealer = std::make_shared<FileManagerRevealer>(
             QDBusConnection::connectToBus(QString::fromStdString(bus), "settings-reveal"),
             [](const QUrl& url) { ADD_FAILURE() << "opened " << url.toString().toStdString(); }),
         .keysyms = std::make_shared<fakes::FakeKeysymSource>(),
         .picker = nullptr});

    view.revealCommunityData();

    ASSERT_TRUE(calls.waitFor(1));
    const auto file = ground.state().container().dataDirectory() / "community.json";
    const std::string uri =
        QUrl::fromLocalFile(QString::fromStdString(file.string())).toEncoded().toStdString();
    EXPECT_EQ(calls.values().front().uris, std::vector<std::string>{uri});
}

TEST(FileReveal, WithoutAFileManagerTheFolderOpens) {
    qtTestApplication();
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    std::vector<QUrl> folders;
    FileManagerRevealer revealer(
        QDBusConnection::connectToBus(QString::fromStdString(bus), "reveal-nobody"),
        [&](const QUrl& url) { folders.push_back(url); });

    revealer.reveal("/tmp/a folder/community.json");

    ASSERT_TRUE(processUntil([&] { return !folders.empty(); }));
    EXPECT_EQ(folders, std::vector<QUrl>{QUrl::fromLocalFile("/tmp/a folder")});
}

}  // namespace
}  // namespace lexmoor::testing
