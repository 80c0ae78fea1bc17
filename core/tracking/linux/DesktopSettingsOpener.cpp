#include "tracking/linux/DesktopSettingsOpener.h"

#include <strings.h>

#include <array>
#include <cstdlib>

#include "model/Log.h"
#include "tracking/linux/PosixSpawnLauncher.h"

namespace lexmoor {

namespace {

enum class Desktop { gnome, kde, xfce };

struct Page {
    Desktop desktop;
    // Absent: the privacy page.
    std::optional<PermissionKind> kind;
    std::array<std::string_view, 2> command;
};

// Automation and file access have no settings page on Linux.
constexpr std::array kPages{
    Page{Desktop::gnome, PermissionKind::notifications, {"gnome-control-center", "notifications"}},
    Page{Desktop::gnome, std::nullopt, {"gnome-control-center", "privacy"}},
    Page{Desktop::kde, PermissionKind::notifications, {"systemsettings", "kcm_notifications"}},
    Page{Desktop::kde, PermissionKind::launchAtLogin, {"systemsettings", "kcm_autostart"}},
    Page{Desktop::xfce, PermissionKind::notifications, {"xfce4-notifyd-config", ""}},
    Page{Desktop::xfce, PermissionKind::launchAtLogin, {"xfce4-session-settings", ""}},
};

std::optional<Desktop> desktopNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Desktop>, 3> names{{
        {"GNOME", Desktop::gnome},
        {"KDE", Desktop::kde},
        {"XFCE", Desktop::xfce},
    }};
    for (const auto& [known, desktop] : names) {
        if (known.size() == name.size() &&
            ::strncasecmp(known.data(), name.data(), name.size()) == 0) {
            return desktop;
        }
    }
    return std::nullopt;
}

}  // namespace

DesktopSettingsOpener::DesktopSettingsOpener(std::string currentDesktop,
                                             std::shared_ptr<ProcessLaunching> launcher)
    : currentDesktop_(std::move(currentDesktop)), launcher_(std::move(launcher)) {}

std::shared_ptr<DesktopSettingsOpener> DesktopSettingsOpener::makeSystem() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return std::make_shared<DesktopSettingsOpener>(desktop == nullptr ? "" : desktop,
                                                   std::make_shared<PosixSpawnLauncher>());
}

std::optional<std::vector<std::string>> DesktopSettingsOpener::command(
    std::string_view currentDesktop, std::optional<PermissionKind> kind) {
    // A colon-separated list, most specific first.
    while (!currentDesktop.empty()) {
        const auto colon = currentDesktop.find(':');
        const auto desktop = desktopNamed(currentDesktop.substr(0, colon));
        currentDesktop =
            colon == std::string_view::npos ? std::string_view{} : currentDesktop.substr(colon + 1);
        if (!desktop) {
            continue;
        }
        for (const Page& page : kPages) {
            if (page.desktop == *desktop && page.kind == kind) {
                std::vector<std::string> arguments;
                for (const std::string_view argument : page.command) {
                    if (!argument.empty()) {
                        arguments.emplace_back(argument);
                    }
                }
                return arguments;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool DesktopSettingsOpener::canOpen(PermissionKind kind) const {
    return command(currentDesktop_, kind).has_value();
}

bool DesktopSettingsOpener::canOpenPrivacy() const {
    return command(currentDesktop_, std::nullopt).has_value();
}

void DesktopSettingsOpener::open(PermissionKind kind) {
    launch(kind);
}

void DesktopSettingsOpener::openPrivacy() {
    launch(std::nullopt);
}

void DesktopSettingsOpener::launch(std::optional<PermissionKind> kind) {
    const auto arguments = command(currentDesktop_, kind);
    if (arguments && !launcher_->launch(*arguments)) {
        Log::permissions().error("Settings page could not be opened: " + arguments->front());
    }
}

}  // namespace lexmoor
