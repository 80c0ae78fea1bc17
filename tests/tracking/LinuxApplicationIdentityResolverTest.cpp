#include "tracking/linux/LinuxApplicationIdentityResolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "model/NumberText.h"
#include "store/SessionRepository.h"
#include "support/TemporaryFolder.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/OwnApplication.h"
#include "tracking/TrackingEngineHarness.h"
#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/linux/LinuxApplicationIds.h"
#include "tracking/linux/LinuxApplicationLocatorBackend.h"
#include "tracking/linux/ProcessInspection.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

constexpr pid_t kOwnPid = 100;
constexpr pid_t kFlatpakObsidianPid = 4242;
constexpr pid_t kDebObsidianPid = 4343;
constexpr pid_t kWriterPid = 4444;
constexpr pid_t kSnapFirefoxPid = 4545;
constexpr pid_t kPlainPid = 4646;
constexpr const char* kHost = "writer-desk";

std::string entry(const std::string& keys) {
    return "[Desktop Entry]\nType=Application\n" + keys;
}

// This host, with the system's data folder and /proc under `root`.
LinuxApplicationEnvironment systemFolderUnder(const fs::path& root) {
    return {
        .dataDirectories = {root / "usr/share"},
        .procRoot = root / "proc",
        .ownProcessIdentifier = kOwnPid,
        .userIdentifier = ::getuid(),
        .hostName = kHost,
        .messagesLocale = "C",
    };
}

// XDG data folders (the user's, flatpak's exports, the system's) and a /proc with a few
// processes, all under one temporary folder.
class LinuxApplicationsFixture : public ::testing::Test {
  protected:
    LinuxApplicationsFixture() {
        writeFile(system / "applications/libreoffice-writer.desktop",
                  entry("Name=LibreOffice Writer\nName[de]=Textverarbeitung\n"
                        "Exec=libreoffice --writer %U\nStartupWMClass=libreoffice-writer\n"));
        writeFile(
            system / "applications/obsidian.desktop",
            entry("Name=Obsidian\nExec=/opt/Obsidian/obsidian %U\nStartupWMClass=obsidian\n"));
        writeFile(flatpak / "applications/md.obsidian.Obsidian.desktop",
                  entry("Name=Obsidian (Flatpak)\n"
                        "Exec=/usr/bin/flatpak run --command=obsidian.sh md.obsidian.Obsidian\n"));
        writeFile(system / "applications/firefox-esr.desktop",
                  entry("Name=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"));
        writeFile(
            system / "applications/firefox_firefox.desktop",
            entry("Name=Firefox (Snap)\nExec=env BAMF_DESKTOP_FILE_HINT=x /snap/bin/firefox\n"));
        writeFile(system / "applications/chromium.desktop",
                  entry("Name=Chromium Web Browser\nExec=/usr/bin/chromium %U\n"));
        writeFile(system / "applications/org.gnome.TextEditor.desktop",
                  entry("Name=Text Editor\nExec=gnome-text-editor %U\n"));
        writeFile(system / "applications/kde/okular.desktop",
                  entry("Name=Okular\nExec=okular %U\n"));
        writeFile(system / "applications/vivaldi-stable.desktop",
                  entry("Name=Vivaldi\nExec=/usr/bin/vivaldi-stable\n"));
        // Editors whose ids are reverse DNS and whose windows name them in their own words.
        writeFile(system / "applications/org.xfce.mousepad.desktop",
                  entry("Name=Mousepad\nExec=mousepad %U\nIcon=org.xfce.mousepad\n"));
        writeFile(system / "applications/org.xfce.mousepad-settings.desktop",
                  entry("Name=Mousepad Settings\nExec=mousepad --preferences\nNoDisplay=true\n"));
        writeFile(system / "applications/org.kde.kate.desktop",
                  entry("Name=Kate\nExec=kate -b %U\n"));
        // Two entries claiming one window class: their windows all meet the first.
        writeFile(system / "applications/debian-xterm.desktop",
                  entry("Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\n"));
        writeFile(system / "applications/xterm-large.desktop",
                  entry("Name=XTerm (large)\nExec=xterm -fa Mono -fs 14\nStartupWMClass=XTerm\n"));
        // The user's copies: one replaces the system's, one hides it, one is broken.
        writeFile(home / "applications/firefox-esr.desktop",
                  entry("Name=My Firefox\nExec=/usr/lib/firefox-esr/firefox-esr\n"));
        writeFile(home / "applications/vivaldi-stable.desktop",
                  entry("Name=Vivaldi\nHidden=true\n"));
        writeFile(home / "applications/obsidian.desktop", "[Desktop Entry]\nnot a key\n");
        writeFile(home / "applications/notes.txt", "not an entry");

        process(kFlatpakObsidianPid,
                "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                "app-flatpak-md.obsidian.Obsidian-98765.scope\n",
                "/app/obsidian/obsidian", "obsidian");
        process(kDebObsidianPid,
                "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                "app-gnome-obsidian-4343.scope\n",
                "/opt/Obsidian/obsidian", "obsidian");
        process(kWriterPid, "0::/user.slice/session-2.scope\n",
                "/usr/lib/libreoffice/program/soffice.bin", "soffice.bin");
        process(kSnapFirefoxPid,
                "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                "snap.firefox.firefox-0c6e6a3f-2b3c-4d5e-8f90-123456789abc.scope\n",
                "/snap/firefox/4000/usr/lib/firefox/firefox", "firefox");
        process(kPlainPid, "0::/user.slice/session-2.scope\n", "/usr/bin/xterm", "xterm");
    }

    void process(pid_t pid, const std::string& cgroup, const fs::path& executable,
                 const std::string& comm) {
        const fs::path folder = proc / text::fromInteger(pid);
        writeFile(folder / "cgroup", cgroup);
        writeFile(folder / "comm", comm + "\n");
        writeFile(folder / "cmdline", executable.string() + std::string("\0--flag\0", 8));
        fs::create_symlink(executable, folder / "exe");
    }

    LinuxApplicationEnvironment environment() const {
        return {
            .dataDirectories = {home, flatpak, system, root / "missing"},
            .procRoot = proc,
            .ownProcessIdentifier = kOwnPid,
            .userIdentifier = ::getuid(),
            .hostName = kHost,
            .messagesLocale = "de_DE.UTF-8",
        };
    }

    std::shared_ptr<DesktopApplicationIndex> makeIndex() const {
        const auto env = environment();
        return std::make_shared<DesktopApplicationIndex>(env.dataDirectories, env.messagesLocale);
    }

    testing::TemporaryFolder root;
    fs::path home = root / "home/.local/share";
    fs::path flatpak = root / "var/lib/flatpak/exports/share";
    fs::path system = root / "usr/share";
    fs::path proc = root / "proc";
};

using LinuxApplicationIdentityResolverTest = LinuxApplicationsFixture;

TEST_F(LinuxApplicationIdentityResolverTest, ResolvesWindowsToStoredIdentifiers) {
    const LinuxApplicationIdentityResolver resolver(environment(), makeIndex());
    const struct {
        std::string name;
        WindowIdentityHints hints;
        std::optional<ResolvedApplicationIdentity> identity;
    } cases[] = {
        {"Writer by StartupWMClass",
         {"libreoffice", "libreoffice-writer", kWriterPid, kHost},
         ResolvedApplicationIdentity{"org.libreoffice.script", "Textverarbeitung"}},
        {"Obsidian deb",
         {"obsidian", "obsidian", kDebObsidianPid, kHost},
         ResolvedApplicationIdentity{"md.obsidian", "Obsidian"}},
        {"Obsidian flatpak with its class",
         {"obsidian", "obsidian", kFlatpakObsidianPid, kHost},
         ResolvedApplicationIdentity{"md.obsidian", "Obsidian"}},
        {"Obsidian flatpak without WM_CLASS",
         {std::nullopt, std::nullopt, kFlatpakObsidianPid, kHost},
         ResolvedApplicationIdentity{"md.obsidian", "Obsidian (Flatpak)"}},
        {"Firefox snap",
         {"Navigator", "firefox", kSnapFirefoxPid, "WRITER-DESK"},
         ResolvedApplicationIdentity{"org.mozilla.firefox", "Firefox (Snap)"}},
        {"Firefox ESR by desktop id, the user's entry first",
         {"Navigator", "firefox-esr", kPlainPid, kHost},
         ResolvedApplicationIdentity{"org.mozilla.firefox", "My Firefox"}},
        {"Chromium by desktop id ignoring case",
         {"chromium", "Chromium", 0, std::nullopt},
         ResolvedApplicationIdentity{"org.chromium.Chromium", "Chromium Web Browser"}},
        {"desktop id by instance",
         {"org.gnome.TextEditor", "Gnome-text-editor", kPlainPid, kHost},
         ResolvedApplicationIdentity{"org.gnome.TextEditor", "Text Editor"}},
        {"desktop id from a subfolder",
         {"okular", "kde-okular", 0, std::nullopt},
         ResolvedApplicationIdentity{"kde-okular", "Okular"}},
        {"unknown class",
         {"scratchpad", "Scratchpad", kPlainPid, kHost},
         ResolvedApplicationIdentity{"Scratchpad", "Scratchpad"}},
        {"StartupWMClass",
         {"xterm", "XTerm", kPlainPid, kHost},
         ResolvedApplicationIdentity{"debian-xterm", "XTerm"}},
        {"GTK application id, before its class",
         {"mousepad", "Mousepad", kPlainPid, kHost, "org.xfce.mousepad"},
         ResolvedApplicationIdentity{"org.xfce.mousepad", "Mousepad", "Mousepad"}},
        {"no application id: the program, the menu's entry first",
         {"mousepad", "Mousepad", kPlainPid, kHost},
         ResolvedApplicationIdentity{"org.xfce.mousepad", "Mousepad", "Mousepad"}},
        {"KDE desktop file, with its suffix",
         {"kate", "kate", kPlainPid, kHost, std::nullopt, "org.kde.kate.desktop"},
         ResolvedApplicationIdentity{"org.kde.kate", "Kate", "kate"}},
        {"KDE desktop file as a path",
         {"kate", "kate", 0, std::nullopt, std::nullopt,
          "/usr/share/applications/org.kde.kate.desktop"},
         ResolvedApplicationIdentity{"org.kde.kate", "Kate", "kate"}},
        {"an application id no entry has",
         {"scratchpad", "Scratchpad", kPlainPid, kHost, "com.example.Scratchpad"},
         ResolvedApplicationIdentity{"Scratchpad", "Scratchpad"}},
        {"hidden entry: the class",
         {"vivaldi-stable", "Vivaldi-stable", 0, std::nullopt},
         ResolvedApplicationIdentity{"com.vivaldi.Vivaldi", "Vivaldi-stable"}},
        {"remote window: its pid is not ours to read",
         {"unknown", "Unknown-App", kFlatpakObsidianPid, "elsewhere"},
         ResolvedApplicationIdentity{"Unknown-App", "Unknown-App"}},
        {"no client machine: the pid is not trusted",
         {std::nullopt, std::nullopt, kFlatpakObsidianPid, std::nullopt},
         std::nullopt},
        {"no WM_CLASS, plain process",
         {std::nullopt, std::nullopt, kPlainPid, kHost},
         std::nullopt},
        {"no WM_CLASS, no pid", {std::nullopt, "", 0, kHost}, std::nullopt},
        {"this process",
         {"quorvane", "Quorvane", kOwnPid, kHost},
         ResolvedApplicationIdentity{"com.quorvane.app", "Quorvane"}},
        {"our pid on another host",
         {"remote", "Remote", kOwnPid, "elsewhere"},
         ResolvedApplicationIdentity{"Remote", "Remote"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolver.resolve(c.hints), c.identity);
    }
}

TEST(LinuxProcessInspection, CgroupScopes) {
    using Kind = procfs::SandboxedApplication::Kind;
    const struct {
        std::string text;
        std::optional<procfs::SandboxedApplication> application;
    } cases[] = {
        {"0::/user.slice/app.slice/app-flatpak-org.gnome.Builder-123.scope\n",
         procfs::SandboxedApplication{Kind::flatpak, "org.gnome.Builder"}},
        {"1:name=systemd:/user.slice/flatpak-com.example.App-77.scope/sub\n",
         procfs::SandboxedApplication{Kind::flatpak, "com.example.App"}},
        {"0::/user.slice/snap.code.code-1d2e.scope\n",
         procfs::SandboxedApplication{Kind::snap, "code"}},
        {"0::/user.slice/app-flatpak-com.example.App-notanumber.scope\n", std::nullopt},
        {"0::/user.slice/app-flatpak-bad/id-1.scope\n", std::nullopt},
        {"0::/user.slice/app-gnome-firefox-99.scope\n", std::nullopt},
        {"garbage", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(procfs::parseCgroup(c.text), c.application);
    }
}

TEST(LinuxApplicationIds, TableIgnoresCase) {
    const struct {
        std::string linuxId;
        std::string stored;
    } cases[] = {
        {"libreoffice-writer", "org.libreoffice.script"},
        {"obsidian", "md.obsidian"},
        {"md.obsidian.Obsidian", "md.obsidian"},
        {"Firefox-esr", "org.mozilla.firefox"},
        {"google-chrome", "com.google.Chrome"},
        {"brave-browser", "com.brave.Browser"},
        {"microsoft-edge", "com.microsoft.edgemac"},
        {"vivaldi-stable", "com.vivaldi.Vivaldi"},
        {"opera", "com.operasoftware.Opera"},
        {"chromium", "org.chromium.Chromium"},
        {"org.chromium.Chromium", "org.chromium.Chromium"},
        {"libreoffice-calc", "libreoffice-calc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linuxId);
        EXPECT_EQ(linuxids::storedIdentifier(c.linuxId), c.stored);
    }
}

using LinuxApplicationLocatorTest = LinuxApplicationsFixture;

TEST_F(LinuxApplicationLocatorTest, InstalledApplicationsAndTheirNames) {
    const LinuxApplicationLocatorBackend backend(environment(), makeIndex());
    const struct {
        std::string bundleIdentifier;
        std::optional<fs::path> url;
        std::optional<std::string> name;
    } cases[] = {
        {"org.libreoffice.script", system / "applications/libreoffice-writer.desktop",
         "Textverarbeitung"},
        // Flatpak's exports come before the system's folder.
        {"md.obsidian", flatpak / "applications/md.obsidian.Obsidian.desktop",
         "Obsidian (Flatpak)"},
        {"org.mozilla.firefox", home / "applications/firefox-esr.desktop", "My Firefox"},
        {"com.vivaldi.Vivaldi", std::nullopt, std::nullopt},
        {"com.microsoft.Word", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        EXPECT_EQ(backend.url(c.bundleIdentifier), c.url);
        EXPECT_EQ(backend.displayName(c.bundleIdentifier), c.name);
    }
}

TEST_F(LinuxApplicationLocatorTest, RunningProcessesOfThisUser) {
    const LinuxApplicationLocatorBackend backend(environment(), makeIndex());
    const struct {
        std::string bundleIdentifier;
        bool running;
    } cases[] = {
        {"org.libreoffice.script", true},  // soffice.bin
        {"md.obsidian", true},
        {"org.mozilla.firefox", true},  // the snap's cgroup
        {"org.chromium.Chromium", false},
        {"com.microsoft.Word", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        EXPECT_EQ(backend.isRunning(c.bundleIdentifier), c.running);
    }
    auto otherUser = environment();
    otherUser.userIdentifier = ::getuid() + 1;
    EXPECT_FALSE(LinuxApplicationLocatorBackend(otherUser, makeIndex()).isRunning("md.obsidian"));
}

TEST_F(LinuxApplicationLocatorTest, KeptUntilAFolderChanges) {
    const auto index = makeIndex();
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto settle = [this, past] {
        for (const auto& folder : {home / "applications", flatpak / "applications",
                                   system / "applications", system / "applications/kde"}) {
            fs::last_write_time(folder, past);
        }
    };
    settle();
    const LinuxApplicationLocatorBackend backend(environment(), index);
    EXPECT_EQ(backend.displayName("kde-okular"), "Okular");

    // Rewritten in place, the folder's time kept: the kept list still answers.
    writeFile(system / "applications/kde/okular.desktop", entry("Name=Okular 2\n"));
    settle();
    EXPECT_EQ(backend.displayName("kde-okular"), "Okular");

    // A new file changes its folder: read again.
    writeFile(system / "applications/kde/gwenview.desktop", entry("Name=Gwenview\n"));
    EXPECT_EQ(backend.displayName("kde-okular"), "Okular 2");
    EXPECT_EQ(backend.displayName("kde-gwenview"), "Gwenview");
}

TEST_F(LinuxApplicationLocatorTest, RegistryListsTheInstalledKnownApplications) {
    // Through the process-wide locator, as the onboarding and the settings page ask.
    const std::shared_ptr<ApplicationLocatorBackend> previous = ApplicationLocator::setBackend(
        std::make_shared<LinuxApplicationLocatorBackend>(environment(), makeIndex()));
    const auto installed = AdapterRegistry::installedApplications();
    ApplicationLocator::setBackend(previous);
    // Table order, the desktop's names; Okular is not in the table, Vivaldi hidden. Each with
    // the ids an earlier version gave its windows, as the picker lists them.
    EXPECT_EQ(
        installed,
        (std::vector<AdapterRegistry::InstalledApplication>{
            {"org.libreoffice.script",
             "Textverarbeitung",
             AdapterType::libreOffice,
             {"libreoffice"}},
            {"md.obsidian", "Obsidian (Flatpak)", AdapterType::obsidian, {"flatpak"}},
            {"org.kde.kate", "Kate", AdapterType::generic, {"kate"}},
            {"org.xfce.mousepad", "Mousepad", AdapterType::generic, {"mousepad"}},
            {"org.gnome.TextEditor", "Text Editor", AdapterType::generic, {"gnome-text-editor"}},
            {"org.mozilla.firefox", "My Firefox", AdapterType::browser},
            {"org.chromium.Chromium", "Chromium Web Browser", AdapterType::browser},
        }));
}

TEST_F(LinuxApplicationLocatorTest, ThePickerListsWhatMenusShowUnderTheIdsWindowsResolveTo) {
    const LinuxApplicationLocatorBackend backend(environment(), makeIndex());
    std::map<std::string, std::string> listed;
    std::map<std::string, std::vector<std::string>> former;
    for (const ListedApplication& application : backend.listedApplications()) {
        EXPECT_TRUE(listed.emplace(application.bundleIdentifier, application.displayName).second)
            << application.bundleIdentifier << " listed twice";
        former[application.bundleIdentifier] = application.formerBundleIdentifiers;
    }
    // Windows that now meet an entry through its program had their class as their id before;
    // XTerm's met its entry through StartupWMClass then as now.
    EXPECT_EQ(former["org.xfce.mousepad"], std::vector<std::string>{"mousepad"});
    EXPECT_EQ(former["org.kde.kate"], std::vector<std::string>{"kate"});
    EXPECT_TRUE(former["debian-xterm"].empty());
    const struct {
        std::string bundleIdentifier;
        std::optional<std::string> name;
    } cases[] = {
        {"org.xfce.mousepad", "Mousepad"},
        // The snap's entry stands for the snap, as its windows' cgroup does; the user's
        // Firefox comes first.
        {"org.mozilla.firefox", "My Firefox"},
        {"firefox_firefox", std::nullopt},
        // Both XTerm entries are the one application their windows resolve to.
        {"debian-xterm", "XTerm"},
        {"xterm-large", std::nullopt},
        // Left out of menus, hidden, or not an application at all.
        {"org.xfce.mousepad-settings", std::nullopt},
        {"com.vivaldi.Vivaldi", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        const auto found = listed.find(c.bundleIdentifier);
        EXPECT_EQ(found == listed.end() ? std::nullopt : std::optional(found->second), c.name);
    }
    // A file picked through "Other…" gets the id its windows meet.
    const auto index = makeIndex();
    EXPECT_EQ(index->applicationOfFile(system / "applications/xterm-large.desktop", "C")
                  ->storedIdentifier,
              "debian-xterm");
    EXPECT_EQ(index->applicationOfFile(system / "applications/firefox_firefox.desktop", "C")
                  ->storedIdentifier,
              "org.mozilla.firefox");
}

// The writer's editor, added through the picker, in front: a session is recorded under it.
// A row stored under the id an earlier version resolved the window to is the same
// application: it is matched as it was stored, and no second row is made.
TEST_F(LinuxApplicationIdentityResolverTest, AnAddedEditorInFrontRecordsASession) {
    const LinuxApplicationIdentityResolver resolver(environment(), makeIndex());
    const WindowIdentityHints mousepad{"mousepad", "Mousepad", kPlainPid, kHost,
                                       "org.xfce.mousepad"};
    const auto resolved = resolver.resolve(mousepad);
    ASSERT_TRUE(resolved.has_value());
    const FrontmostApplicationInfo front{
        .bundleIdentifier = resolved->bundleIdentifier,
        .localizedName = resolved->localizedName,
        .processIdentifier = kPlainPid,
        .formerBundleIdentifier = resolved->formerBundleIdentifier};
    std::string picked;
    for (const ListedApplication& application :
         LinuxApplicationLocatorBackend(environment(), makeIndex()).listedApplications()) {
        if (application.displayName == "Mousepad") {
            picked = application.bundleIdentifier;
        }
    }

    const struct {
        const char* name;
        // The bundle identifier of the stored row.
        std::string stored;
    } cases[] = {
        {"added through the picker", picked},
        {"stored under the bare class by an earlier version", "Mousepad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EngineHarness harness;
        const WritingApplication added = harness.addApplication(c.stored, AdapterType::generic);
        harness.changeSettings([&](UserSettings& settings) {
            settings.trackingMode = TrackingMode::automatic;
            settings.selectedApplicationIDs = {added.id};
        });
        const auto engine = harness.started();
        harness.frontmost->bringToFront(front);
        harness.queue->runPending();
        ASSERT_EQ(engine->snapshot().currentApplicationID, added.id);
        // Six minutes of writing, past the five an automatic session needs, then elsewhere.
        for (int tick = 0; tick < 180; ++tick) {
            harness.tick(0.0);
        }
        harness.bringToFront(testing::kTerminal);

        const std::vector<Session> sessions = SessionRepository(harness.store).all();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions.front().applicationID, added.id);
        EXPECT_FALSE(sessions.front().isOpen());
        EXPECT_GE(sessions.front().activeSeconds, 300.0);
        const std::vector<WritingApplication> rows =
            WritingApplicationRepository(harness.store).all();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front(), added);
    }
}

// gedit's window carries its application id and, as its former id, its class in the window's
// own case ("Gedit"), while the lists count a row stored under that id in any case as gedit's
// record. The engine tracks the row the lists count: the exact id first, then the first row in
// the store's order under the former id in any case, whichever case the window gives. A row
// of another application is not gedit's, and the engine records no row of its own for an
// editor the writer has not added.
TEST_F(LinuxApplicationIdentityResolverTest, ARowUnderTheFormerIdInAnyCaseIsTracked) {
    writeFile(system / "applications/org.gnome.gedit.desktop",
              entry("Name=gedit\nExec=gedit %U\nDBusActivatable=true\n"));
    const LinuxApplicationIdentityResolver resolver(environment(), makeIndex());
    const auto resolved =
        resolver.resolve({"gedit", "Gedit", kPlainPid, kHost, std::string("org.gnome.gedit")});
    ASSERT_TRUE(resolved.has_value());
    ASSERT_EQ(resolved->bundleIdentifier, "org.gnome.gedit");
    ASSERT_EQ(resolved->formerBundleIdentifier, "Gedit");
    for (const ListedApplication& application :
         LinuxApplicationLocatorBackend(environment(), makeIndex()).listedApplications()) {
        if (application.bundleIdentifier == "org.gnome.gedit") {
            EXPECT_EQ(application.formerBundleIdentifiers, std::vector<std::string>{"gedit"});
        }
    }
    const FrontmostApplicationInfo front{
        .bundleIdentifier = resolved->bundleIdentifier,
        .localizedName = resolved->localizedName,
        .processIdentifier = kPlainPid,
        .formerBundleIdentifier = resolved->formerBundleIdentifier};

    const struct {
        const char* name;
        // The bundle identifiers of the stored rows.
        std::vector<std::string> stored;
        // The bundle identifier of the row tracked, if any.
        std::optional<std::string> tracked;
        // The rows' names, which order them in the store; none: their identifiers.
        std::vector<std::string> names{};
    } cases[] = {
        {"under the exact id", {"org.gnome.gedit"}, "org.gnome.gedit"},
        {"under the former id in the window's case", {"Gedit"}, "Gedit"},
        {"under the former id in another case", {"gedit"}, "gedit"},
        {"the exact id before the former id", {"Gedit", "org.gnome.gedit"}, "org.gnome.gedit"},
        {"of rows differing only in case, the first in the store's order",
         {"Gedit", "gedit"},
         "gedit",
         {"Text Editor", "gedit"}},
        {"of rows differing only in case, the first in the store's order, the other way",
         {"gedit", "Gedit"},
         "Gedit",
         {"Text Editor", "gedit"}},
        {"under another application's id", {"org.xfce.mousepad"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EngineHarness harness;
        std::vector<WritingApplication> added;
        for (std::size_t row = 0; row < c.stored.size(); ++row) {
            added.push_back(harness.addApplication(c.stored[row], AdapterType::generic));
            if (row < c.names.size()) {
                added.back().displayName = c.names[row];
                WritingApplicationRepository(harness.store).update(added.back());
            }
        }
        harness.changeSettings([&](UserSettings& settings) {
            settings.trackingMode = TrackingMode::automatic;
            for (const WritingApplication& application : added) {
                settings.selectedApplicationIDs.push_back(application.id);
            }
        });
        const auto engine = harness.started();
        harness.frontmost->bringToFront(front);
        harness.queue->runPending();
        const std::optional<std::string> trackedID =
            c.tracked ? std::optional("app-" + *c.tracked) : std::nullopt;
        EXPECT_EQ(engine->snapshot().currentApplicationID, trackedID);
        // Six minutes of writing, past the five an automatic session needs, then elsewhere.
        for (int tick = 0; tick < 180; ++tick) {
            harness.tick(0.0);
        }
        harness.bringToFront(testing::kTerminal);

        const std::vector<Session> sessions = SessionRepository(harness.store).all();
        if (trackedID) {
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_EQ(sessions.front().applicationID, *trackedID);
            EXPECT_GE(sessions.front().activeSeconds, 300.0);
        } else {
            EXPECT_TRUE(sessions.empty());
        }
        // Matched as stored, never a second row for the window.
        std::vector<WritingApplication> rows = WritingApplicationRepository(harness.store).all();
        const auto byID = [](const WritingApplication& a, const WritingApplication& b) {
            return a.id < b.id;
        };
        std::sort(rows.begin(), rows.end(), byID);
        std::sort(added.begin(), added.end(), byID);
        EXPECT_EQ(rows, added);
    }
}

// The desktops' writing applications as Debian's packages install them (the keys that decide
// how a window meets its entry, and the sibling entries that could take their windows), each
// with the hints its windows carry. Every row of the table meets its own windows and is found.
TEST(DesktopWritingApplications, EachRowIsWhatItsWindowsResolveToAndIsFound) {
    testing::TemporaryFolder root;
    const fs::path applications = root / "usr/share/applications";
    const struct {
        std::string_view bundleIdentifier;
        const char* file;
        const char* keys;
        WindowIdentityHints window;
    } editors[] = {
        {"abiword",
         "abiword.desktop",
         "Name=AbiWord\nExec=abiword %U\n",
         {.classInstance = "abiword", .className = "AbiWord"}},
        // Without the KDE hint it meets the entry a menu shows, not its NoDisplay twin.
        {"org.kde.calligrawords",
         "org.kde.calligrawords.desktop",
         "Name=Calligra Words\nExec=calligrawords %U\n",
         {.classInstance = "calligrawords", .className = "calligrawords"}},
        {"emacs",
         "emacs.desktop",
         "Name=Emacs (GUI)\nTryExec=/usr/bin/emacs\nExec=/usr/bin/emacs %F\nStartupWMClass=Emacs\n",
         {.classInstance = "emacs", .className = "Emacs"}},
        {"featherpad",
         "featherpad.desktop",
         "Name=FeatherPad\nExec=featherpad %U\n",
         {.classInstance = "featherpad", .className = "FeatherPad"}},
        {"focuswriter",
         "focuswriter.desktop",
         "Name=FocusWriter\nTryExec=focuswriter\nExec=focuswriter %F\n",
         {.classInstance = "focuswriter", .className = "FocusWriter"}},
        {"geany",
         "geany.desktop",
         "Name=Geany\nExec=geany %F\n",
         {.classInstance = "geany", .className = "Geany"}},
        {"org.gnome.gedit",
         "org.gnome.gedit.desktop",
         "Name=gedit\nExec=gedit %U\nDBusActivatable=true\n",
         {.classInstance = "gedit", .className = "Gedit", .applicationId = "org.gnome.gedit"}},
        {"ghostwriter",
         "ghostwriter.desktop",
         "Name=ghostwriter\nTryExec=ghostwriter\nExec=ghostwriter %f\n",
         {.classInstance = "ghostwriter", .className = "ghostwriter"}},
        {"gvim",
         "gvim.desktop",
         "Name=GVim\nTryExec=gvim\nExec=gvim -f %F\n",
         {.classInstance = "gvim", .className = "Gvim"}},
        {"org.kde.kate",
         "org.kde.kate.desktop",
         "Name=Kate\nExec=kate -b %U\nStartupWMClass=kate\n",
         {.classInstance = "kate", .className = "kate", .desktopFile = "org.kde.kate"}},
        {"org.kde.kwrite",
         "org.kde.kwrite.desktop",
         "Name=KWrite\nExec=kwrite %U\nStartupWMClass=kwrite\n",
         {.classInstance = "kwrite", .className = "kwrite"}},
        {"org.xfce.mousepad",
         "org.xfce.mousepad.desktop",
         "Name=Mousepad\nExec=mousepad %U\n",
         {.classInstance = "mousepad",
          .className = "Mousepad",
          .applicationId = "org.xfce.mousepad"}},
        {"pluma",
         "pluma.desktop",
         "Name=Pluma\nExec=pluma %U\n",
         {.classInstance = "pluma", .className = "Pluma"}},
        {"org.gnome.TextEditor",
         "org.gnome.TextEditor.desktop",
         "Name=Text Editor\nExec=gnome-text-editor %U\nDBusActivatable=true\n",
         {.classInstance = "gnome-text-editor",
          .className = "Gnome-text-editor",
          .applicationId = "org.gnome.TextEditor"}},
    };
    for (const auto& editor : editors) {
        writeFile(applications / editor.file, entry(editor.keys));
    }
    // Installed beside them by the same packages.
    for (const auto& [file, keys] : std::initializer_list<std::pair<const char*, const char*>>{
             {"org.kde.calligrawords_ascii.desktop",
              "Name=Calligra Words\nExec=calligrawords %u\nNoDisplay=true\n"},
             {"emacsclient.desktop",
              "Name=Emacs (Client)\nExec=sh -c \"exec emacsclient\" sh %F\nStartupWMClass=Emacs\n"},
             {"emacs-mail.desktop",
              "Name=Emacs (Mail)\nExec=emacs -f message-mailto %u\n"
              "NoDisplay=true\n"},
             {"emacs-term.desktop",
              "Name=Emacs (Terminal)\nExec=/usr/bin/emacs -nw %F\n"
              "Terminal=true\n"},
             {"org.xfce.mousepad-settings.desktop",
              "Name=Text Editor Settings\nExec=mousepad --preferences\nNotShowIn=GNOME;\n"},
             {"vim.desktop", "Name=Vim\nTryExec=vim\nExec=vim %F\nTerminal=true\n"},
         }) {
        writeFile(applications / file, entry(keys));
    }
    const LinuxApplicationEnvironment environment = systemFolderUnder(root.path());
    const auto index = std::make_shared<DesktopApplicationIndex>(environment.dataDirectories, "C");
    const LinuxApplicationIdentityResolver resolver(environment, index);

    std::vector<AdapterRegistry::InstalledApplication> expected;
    // The id an earlier version gave each editor's window, where it differs.
    std::vector<std::optional<std::string>> formerOfWindows;
    for (const AdapterRegistry::KnownApplication& row :
         AdapterRegistry::desktopWritingApplications) {
        SCOPED_TRACE(std::string(row.bundleIdentifier));
        EXPECT_EQ(AdapterRegistry::defaultAdapterType(row.bundleIdentifier), row.adapterType);
        const auto editor =
            std::find_if(std::begin(editors), std::end(editors),
                         [&](const auto& e) { return e.bundleIdentifier == row.bundleIdentifier; });
        ASSERT_NE(editor, std::end(editors)) << "no entry of Debian's for this row";
        const auto resolved = resolver.resolve(editor->window);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->bundleIdentifier, row.bundleIdentifier);
        expected.push_back(
            {std::string(row.bundleIdentifier), resolved->localizedName, row.adapterType});
        formerOfWindows.push_back(resolved->formerBundleIdentifier);
    }
    const std::shared_ptr<ApplicationLocatorBackend> previous = ApplicationLocator::setBackend(
        std::make_shared<LinuxApplicationLocatorBackend>(environment, index));
    auto installed = AdapterRegistry::installedApplications();
    ApplicationLocator::setBackend(previous);
    ASSERT_EQ(installed.size(), expected.size());
    // A row an earlier version stored for a window is found through the installed entry's
    // former ids, which compare ignoring case (the window gives its class in its own).
    const auto sameIgnoringCase = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (std::size_t row = 0; row < installed.size(); ++row) {
        SCOPED_TRACE(installed[row].bundleIdentifier);
        if (const std::optional<std::string>& former = formerOfWindows[row]) {
            const auto& listed = installed[row].formerBundleIdentifiers;
            EXPECT_TRUE(
                std::any_of(listed.begin(), listed.end(),
                            [&](const std::string& id) { return sameIgnoringCase(id, *former); }))
                << *former << " is not among the entry's " << listed.size() << " former ids";
        }
        installed[row].formerBundleIdentifiers.clear();
    }
    EXPECT_EQ(installed, expected);
}

// A program several entries run: its window, carrying no id of its own, meets the program's
// main entry: the one naming the window's class in its ids, then one a menu shows, then one
// that passes the program no options of its own, whatever sorts first.
TEST(DesktopWritingApplications, AProgramsWindowMeetsItsMainEntry) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // A system data folder holding only `entries` (file name, keys).
    const auto installed = [](const fs::path& root, const Entries& entries) {
        for (const auto& [file, keys] : entries) {
            writeFile(root / "usr/share/applications" / file, entry(keys));
        }
        return systemFolderUnder(root);
    };
    const auto indexOf = [](const LinuxApplicationEnvironment& environment) {
        return std::make_shared<DesktopApplicationIndex>(environment.dataDirectories,
                                                         environment.messagesLocale);
    };
    // Mousepad as Debian installs it: its settings entry is shown in menus and sorts first.
    const Entries mousepad = {
        {"org.xfce.mousepad-settings.desktop",
         "Name=Text Editor Settings\nExec=mousepad --preferences\nNotShowIn=GNOME;\n"},
        {"org.xfce.mousepad.desktop", "Name=Mousepad\nExec=mousepad %U\n"},
    };
    const struct {
        const char* name;
        Entries entries;
        WindowIdentityHints window;
        std::string bundleIdentifier;
    } cases[] = {
        // Started without a session bus, or its restore-session dialog.
        {"Mousepad without its application id",
         mousepad,
         {.classInstance = "mousepad", .className = "Mousepad"},
         "org.xfce.mousepad"},
        {"the options decide, neither id naming the class",
         {{"net.example.preferences.desktop", "Name=Scribble Settings\nExec=scribble --prefs\n"},
          {"net.example.studio.desktop", "Name=Scribble\nExec=scribble %F\n"}},
         {.classInstance = "scribble", .className = "Scribble"},
         "net.example.studio"},
        {"the id's last dotted part decides",
         {{"app.example.Companion.desktop", "Name=Quill Companion\nExec=quill %U\n"},
          {"app.example.Quill.desktop", "Name=Quill\nExec=quill %U\n"}},
         {.classInstance = "quill", .className = "Quill"},
         "app.example.Quill"},
        {"a program named by the class before one named by the instance",
         {{"helper.desktop", "Name=Helper\nExec=scribble-helper\n"},
          {"studio.desktop", "Name=Studio\nExec=scribble --new-window\n"}},
         {.classInstance = "scribble-helper", .className = "Scribble"},
         "studio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder root;
        const LinuxApplicationEnvironment environment = installed(root.path(), c.entries);
        const auto resolved =
            LinuxApplicationIdentityResolver(environment, indexOf(environment)).resolve(c.window);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->bundleIdentifier, c.bundleIdentifier);
    }

    // The ids an earlier version gave Mousepad's windows belong to its main entry alone: a row
    // stored under one is Mousepad's record, not its settings'.
    testing::TemporaryFolder root;
    const LinuxApplicationEnvironment environment = installed(root.path(), mousepad);
    std::map<std::string, std::vector<std::string>> former;
    for (const ListedApplication& application :
         LinuxApplicationLocatorBackend(environment, indexOf(environment)).listedApplications()) {
        former[application.bundleIdentifier] = application.formerBundleIdentifiers;
    }
    EXPECT_EQ(former, (std::map<std::string, std::vector<std::string>>{
                          {"org.xfce.mousepad", {"mousepad"}},
                          {"org.xfce.mousepad-settings", {}},
                      }));
}

// Quorvane's own entry, as its packaging writes it, is this application: never offered to
// be added, and a window of its class from another host is ours too.
TEST_F(LinuxApplicationIdentityResolverTest, OurOwnEntryIsOurOwnApplication) {
    writeFile(home / "applications/quorvane.desktop",
              entry("Name=Quorvane\nExec=/opt/quorvane/quorvane %u\nStartupWMClass=quorvane\n"));
    const LinuxApplicationLocatorBackend backend(environment(), makeIndex());
    std::vector<std::string> listed;
    for (const ListedApplication& application : backend.listedApplications()) {
        if (application.displayName == "Quorvane") {
            listed.push_back(application.bundleIdentifier);
        }
    }
    EXPECT_EQ(listed, std::vector<std::string>{std::string(kOwnBundleIdentifier)});
    const LinuxApplicationIdentityResolver resolver(environment(), makeIndex());
    const auto resolved = resolver.resolve({.classInstance = "quorvane",
                                            .className = "quorvane",
                                            .processIdentifier = kPlainPid,
                                            .clientMachine = "elsewhere"});
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->bundleIdentifier, kOwnBundleIdentifier);
}

TEST(LinuxApplicationLocatorDefault, NothingOfTheOtherPlatformIsInstalled) {
    // The process's own data folders: Word and Pages never have a desktop entry here.
    const auto backend = makeDefaultApplicationLocatorBackend();
    EXPECT_FALSE(backend->url("com.microsoft.Word"));
    EXPECT_FALSE(backend->url("com.apple.iWork.Pages"));
}

}  // namespace
}  // namespace lexmoor
