#include "tracking/linux/LinuxApplicationIdentityResolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "model/NumberText.h"
#include "support/TemporaryFolder.h"
#include "tracking/AdapterRegistry.h"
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
         {"xterm", "XTerm", kPlainPid, kHost},
         ResolvedApplicationIdentity{"XTerm", "XTerm"}},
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
    // Table order, the desktop's names; the text editor is not in the table, Vivaldi hidden.
    EXPECT_EQ(installed,
              (std::vector<AdapterRegistry::InstalledApplication>{
                  {"org.libreoffice.script", "Textverarbeitung", AdapterType::libreOffice},
                  {"md.obsidian", "Obsidian (Flatpak)", AdapterType::obsidian},
                  {"org.mozilla.firefox", "My Firefox", AdapterType::browser},
                  {"org.chromium.Chromium", "Chromium Web Browser", AdapterType::browser},
              }));
}

TEST(LinuxApplicationLocatorDefault, NothingOfTheOtherPlatformIsInstalled) {
    // The process's own data folders: Word and Pages never have a desktop entry here.
    const auto backend = makeDefaultApplicationLocatorBackend();
    EXPECT_FALSE(backend->url("com.microsoft.Word"));
    EXPECT_FALSE(backend->url("com.apple.iWork.Pages"));
}

}  // namespace
}  // namespace lexmoor
