// Writers' editors as they really set up their windows, on a real X server, against desktop
// entries in a temporary XDG data folder: the id a window resolves to must be the id "Add
// Application…" stores for its entry, or the added editor never records a session.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/NumberText.h"
#include "platform/PlatformHarness.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"
#include "support/TemporaryFolder.h"
#include "tracking/linux/FrontmostApplicationMonitor.h"
#include "tracking/linux/LinuxApplicationIdentityResolver.h"
#include "tracking/linux/LinuxApplicationLocatorBackend.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::Reports;
using testing::TestXClient;
using testing::writeFile;

constexpr const char* kHost = "writer-desk";
constexpr pid_t kFlatpakPid = 7001;

std::string application(const std::string& keys) {
    return "[Desktop Entry]\nType=Application\n" + keys;
}

struct Editor {
    const char* name;
    // Where its entry is installed, below the data folder; none for a window without one.
    std::optional<fs::path> entry;
    std::string instance;
    std::string className;
    std::optional<std::string> gtkApplicationId{};
    std::optional<std::string> kdeDesktopFile{};
    // The id both must give.
    std::string identifier{};
};

TEST(EditorWindowIdentity, AWindowResolvesToTheIdItsAddedEntryIsStoredUnder) {
    LEXMOOR_REQUIRE_DISPLAY(display);
    testing::TemporaryFolder root;
    const fs::path home = root / "home/.local/share";
    const fs::path flatpak = root / "flatpak/exports/share";
    const fs::path system = root / "usr/share";
    const fs::path proc = root / "proc";

    // As the packages install them (the keys that matter here).
    writeFile(system / "applications/org.xfce.mousepad.desktop",
              application("Name=Mousepad\nExec=mousepad %U\nIcon=org.xfce.mousepad\n"));
    writeFile(system / "applications/org.xfce.mousepad-settings.desktop",
              application("Name=Mousepad Settings\nExec=mousepad --preferences\n"
                          "NoDisplay=true\n"));
    writeFile(system / "applications/org.gnome.TextEditor.desktop",
              application("Name=Text Editor\nExec=gnome-text-editor %U\n"
                          "Icon=org.gnome.TextEditor\nDBusActivatable=true\n"));
    writeFile(system / "applications/org.gnome.gedit.desktop",
              application("Name=gedit\nExec=gedit %U\nIcon=org.gnome.gedit\n"));
    writeFile(system / "applications/org.kde.kate.desktop",
              application("Name=Kate\nExec=kate -b %U\nIcon=kate\n"));
    writeFile(flatpak / "applications/io.github.wereturtle.ghostwriter.desktop",
              application("Name=ghostwriter\nExec=/usr/bin/flatpak run --branch=stable "
                          "--command=ghostwriter io.github.wereturtle.ghostwriter %F\n"
                          "X-Flatpak=io.github.wereturtle.ghostwriter\n"));
    writeFile(system / "applications/debian-xterm.desktop",
              application("Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\n"));
    writeFile(system / "applications/debian-uxterm.desktop",
              application("Name=UXTerm\nExec=uxterm\nStartupWMClass=UXTerm\n"));
    writeFile(system / "applications/vim.desktop",
              application("Name=Vim\nExec=vim %F\nTerminal=true\n"));
    // The flatpak's process, as systemd scopes it.
    writeFile(proc / text::fromInteger(kFlatpakPid) / "cgroup",
              "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
              "app-flatpak-io.github.wereturtle.ghostwriter-41.scope\n");

    const LinuxApplicationEnvironment environment{
        .dataDirectories = {home, flatpak, system},
        .procRoot = proc,
        .ownProcessIdentifier = 100,
        .userIdentifier = ::getuid(),
        .hostName = kHost,
        .messagesLocale = "C",
    };
    const auto index = std::make_shared<DesktopApplicationIndex>(environment.dataDirectories, "C");
    // What the picker of "Add Application…" lists, and what its "Other…" reads from a file.
    const std::vector<ListedApplication> listed =
        LinuxApplicationLocatorBackend(environment, index).listedApplications();
    const auto pickedID = [&](const fs::path& file) -> std::optional<std::string> {
        for (const ListedApplication& entry : listed) {
            if (entry.location == file) {
                return entry.bundleIdentifier;
            }
        }
        return std::nullopt;
    };

    const std::vector<Editor> editors = {
        {"Mousepad", system / "applications/org.xfce.mousepad.desktop", "mousepad", "Mousepad",
         "org.xfce.mousepad", std::nullopt, "org.xfce.mousepad"},
        {"GNOME Text Editor", system / "applications/org.gnome.TextEditor.desktop",
         "gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor", std::nullopt,
         "org.gnome.TextEditor"},
        {"gedit", system / "applications/org.gnome.gedit.desktop", "gedit", "Gedit",
         "org.gnome.gedit", std::nullopt, "org.gnome.gedit"},
        {"Kate", system / "applications/org.kde.kate.desktop", "kate", "kate", std::nullopt,
         "org.kde.kate", "org.kde.kate"},
        {"ghostwriter flatpak", flatpak / "applications/io.github.wereturtle.ghostwriter.desktop",
         "ghostwriter", "ghostwriter", std::nullopt, std::nullopt,
         "io.github.wereturtle.ghostwriter"},
        // A terminal running vim is the terminal.
        {"XTerm", system / "applications/debian-xterm.desktop", "xterm", "XTerm", std::nullopt,
         std::nullopt, "debian-xterm"},
        // Older releases set no application id: the entry's program names it.
        {"Mousepad without an application id", system / "applications/org.xfce.mousepad.desktop",
         "mousepad", "Mousepad", std::nullopt, std::nullopt, "org.xfce.mousepad"},
        {"a window with no entry", std::nullopt, "scratchpad", "Scratchpad", std::nullopt,
         std::nullopt, "Scratchpad"},
    };

    TestXClient x(display);
    ASSERT_TRUE(x.connected());
    std::vector<xcb_window_t> windows;
    for (std::size_t i = 0; i < editors.size(); ++i) {
        const Editor& editor = editors[i];
        const auto pid = static_cast<std::uint32_t>(
            editor.name == std::string("ghostwriter flatpak") ? kFlatpakPid : 7100 + i);
        const xcb_window_t window = x.createWindow(editor.instance, editor.className, pid);
        x.map(window);  // a window named active counts only while it is shown
        x.setText(window, "WM_CLIENT_MACHINE", "STRING", kHost);
        if (editor.gtkApplicationId) {
            x.setText(window, "_GTK_APPLICATION_ID", "UTF8_STRING", *editor.gtkApplicationId);
        }
        if (editor.kdeDesktopFile) {
            x.setText(window, "_KDE_NET_WM_DESKTOP_FILE", "UTF8_STRING", *editor.kdeDesktopFile);
        }
        windows.push_back(window);
    }
    x.setActiveWindow(windows.front());
    x.sync();

    const auto resolver = std::make_shared<LinuxApplicationIdentityResolver>(environment, index);
    FrontmostApplicationMonitor monitor(resolver, display);
    Reports<FrontmostApplicationInfo> reports;
    monitor.setOnFrontmostChanged([&](const FrontmostApplicationInfo& info) { reports.add(info); });
    monitor.start();
    for (std::size_t i = 0; i < editors.size(); ++i) {
        const Editor& editor = editors[i];
        SCOPED_TRACE(editor.name);
        if (i > 0) {
            x.setActiveWindow(windows[i]);
        }
        ASSERT_TRUE(reports.waitFor(i + 1));
        const FrontmostApplicationInfo reported = reports.values()[i];
        EXPECT_EQ(reported.bundleIdentifier, editor.identifier);
        if (editor.entry) {
            EXPECT_EQ(pickedID(*editor.entry), editor.identifier);
            const auto picked = index->applicationOfFile(*editor.entry, "C");
            ASSERT_TRUE(picked.has_value());
            EXPECT_EQ(picked->storedIdentifier, editor.identifier);
        } else {
            for (const ListedApplication& entry : listed) {
                EXPECT_NE(entry.bundleIdentifier, editor.identifier);
            }
        }
    }
    monitor.stop();

    // The picker lists what a menu shows: not the settings-only entry.
    EXPECT_FALSE(pickedID(system / "applications/org.xfce.mousepad-settings.desktop"));
}

}  // namespace
}  // namespace lexmoor
