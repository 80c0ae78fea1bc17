#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "fakes/FakeFileRevealing.h"
#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"
#include "screens/settings/PrivacyView.h"
#include "screens/settings/linux/FileManagerRevealer.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::testing {
namespace {

using app::SidebarSection;
using app::settings::PrivacyView;

QStringList textsIn(const QWidget& root, const QString& card, const QString& name) {
    const auto* frame = root.findChild<QWidget*>(card);
    if (frame == nullptr) {
        ADD_FAILURE() << "no card " << card.toStdString();
        return {};
    }
    return visibleTexts(*frame, name);
}

void click(QWidget& root, const QString& name) {
    auto* button = root.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(PrivacyView, SaysWhatThisDesktopRecordsAndAsksFor) {
    ScreenFixture ground;
    auto revealer = std::make_shared<fakes::FakeFileRevealing>();
    PrivacyView view(ground.state(), revealer);
    showScreen(view);

    EXPECT_EQ(view.windowTitle(), QStringLiteral("Privacy"));
    EXPECT_EQ(textsIn(view, "trackedCard", "bulletItem"),
              (QStringList{"Which writing app is active, and when",
                           "The name of Google Docs documents you connect",
                           "How long you were focused, and how long you were actively writing",
                           "The exact word count of those documents, and how it changes",
                           "The projects and goals you set up"}));
    EXPECT_EQ(textsIn(view, "neverCard", "bulletItem").size(), 6);
    // No automation on this desktop: one text, no button.
    const QStringList wordCount = textsIn(view, "wordCountCard", QString());
    EXPECT_TRUE(wordCount.contains(
        "Quorvane reads no document on Linux; other apps are tracked for time and focus only "
        "(\"Word count unavailable\"). Exact counts come only from Google Docs, whose add-on "
        "sends a document's name and word count, never its text."));
    EXPECT_TRUE(
        view.findChild<QWidget*>("wordCountCard")->findChildren<QAbstractButton*>().isEmpty());

    EXPECT_EQ(textsIn(view, "promptsCard", "promptTitle"),
              (QStringList{"Notifications", "Autostart"}));
    EXPECT_EQ(textsIn(view, "promptsCard", "promptDialog"),
              (QStringList{"Shown by your desktop's notification service.",
                           "“Quorvane” appears among your autostart applications."}));
    EXPECT_TRUE(textsIn(view, "promptsCard", "promptDetail")
                    .front()
                    .startsWith("Only sent if you turn notifications on. "));
    EXPECT_EQ(
        view.findChild<QWidget*>("promptsCard")->findChildren<QFrame*>("promptDivider").size(), 1);
    // The fixture's desktop has no privacy page: the link is hidden.
    EXPECT_EQ(view.findChild<QAbstractButton*>("openPrivacySettings"), nullptr);
    const QStringList storage = textsIn(view, "storageCard", QString());
    EXPECT_TRUE(
        storage.contains("Your statistics are stored in a local database on this computer."));
    for (const QString& text : storage) {
        EXPECT_FALSE(text.contains("Mac")) << text.toStdString();
    }

    saveLightAndDark(view, QStringLiteral("settings-privacy"), {1100, 1500});
}

TEST(PrivacyView, TheShortcutsLeadToTheSettingsPageAndThePrivacyPage) {
    ScreenFixture ground;
    ground.harness().permissions->canOpenPrivacy = true;
    PrivacyView view(ground.state(), std::make_shared<fakes::FakeFileRevealing>());
    showScreen(view);
    for (const char* name : {"openPermissionCenter", "exportBackUp"}) {
        SCOPED_TRACE(name);
        ground.state().setSelectedSection(SidebarSection::privacy);
        click(view, name);
        EXPECT_EQ(ground.state().selectedSection(), SidebarSection::settings);
    }
    auto* privacy = view.findChild<QAbstractButton*>("openPrivacySettings");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->text(), QStringLiteral("Open Privacy Settings"));
    click(view, "openPrivacySettings");
    EXPECT_EQ(ground.harness().permissions->privacySettingsOpened, 1);
}

TEST(PrivacyView, ThePathLineNamesTheScopesFileAndTemporaryStorageHasNone) {
    ScreenFixture ground;
    auto revealer = std::make_shared<fakes::FakeFileRevealing>();
    PrivacyView view(ground.state(), revealer);
    showScreen(view);
    const std::string file = *ground.state().container().database()->filePath();
    EXPECT_TRUE(file.ends_with("/Quorvane.sqlite")) << file;
    EXPECT_EQ(visibleTexts(view, "databasePath"), QStringList{QString::fromStdString(file)});
    click(view, "revealDatabase");
    EXPECT_EQ(revealer->revealed, std::vector<std::filesystem::path>{file});

    // Before any scope is active the state runs on an in-memory database.
    AppStateHarness harness;
    app::AppState& state = harness.make();
    auto nothing = std::make_shared<fakes::FakeFileRevealing>();
    PrivacyView temporary(state, nothing);
    showScreen(temporary);
    EXPECT_TRUE(visibleTexts(temporary, "databasePath").isEmpty());
    click(temporary, "revealDatabase");
    EXPECT_TRUE(nothing->revealed.empty());
}

TEST(PrivacyView, ARepaintReadsNothingAndANewDataVersionReloadsOnce) {
    ScreenFixture ground;
    PrivacyView view(ground.state(), std::make_shared<fakes::FakeFileRevealing>());
    showScreen(view);
    const auto loads = view.model().loadCount();
    ground.database().mark();
    view.repaint();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(view.model().loadCount(), loads);
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);
}

TEST(PrivacyView, TheWindowShowsItForThePrivacySection) {
    ScreenFixture ground;
    const app::views::Screen screen =
        app::views::ScreenRegistry::standard().make(SidebarSection::privacy, ground.state());
    EXPECT_NE(qobject_cast<PrivacyView*>(screen.widget), nullptr);
    delete screen.widget;
}

// --- Over the desktop's file manager, on a private session bus ---

FakeBusService::Handler fileManager(Reports<std::vector<std::string>>& calls) {
    return [&calls](sd_bus_message* call) {
        char** uris = nullptr;
        const char* startup = nullptr;
        if (std::string(sd_bus_message_get_member(call)) != "ShowItems" ||
            sd_bus_message_read_strv(call, &uris) < 0 ||
            sd_bus_message_read(call, "s", &startup) < 0) {
            return -EINVAL;
        }
        std::vector<std::string> received;
        for (char** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
            received.emplace_back(*uri);
            std::free(*uri);
        }
        std::free(uris);
        calls.add(std::move(received));
        return sd_bus_reply_method_return(call, "");
    };
}

TEST(PrivacyView, RevealDatabaseAsksTheFileManagerToShowTheFile) {
    qtTestApplication();
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    Reports<std::vector<std::string>> calls;
    FakeBusService manager(bus, app::FileManagerRevealer::kService, app::FileManagerRevealer::kPath,
                           fileManager(calls));
    ASSERT_TRUE(manager.ready());
    ScreenFixture ground;
    PrivacyView view(
        ground.state(),
        std::make_shared<app::FileManagerRevealer>(
            QDBusConnection::connectToBus(QString::fromStdString(bus), "privacy"),
            [](const QUrl& url) { ADD_FAILURE() << "opened " << url.toString().toStdString(); }));
    showScreen(view);

    click(view, "revealDatabase");

    ASSERT_TRUE(calls.waitFor(1));
    const QString file = QString::fromStdString(*ground.state().container().database()->filePath());
    EXPECT_EQ(calls.values().front(),
              std::vector<std::string>{QUrl::fromLocalFile(file).toEncoded().toStdString()});
}

}  // namespace
}  // namespace lexmoor::testing
