#include "tracking/linux/LinuxApplicationIdentityResolver.h"

#include <strings.h>

#include "tracking/OwnApplication.h"
#include "tracking/linux/LinuxApplicationIds.h"
#include "tracking/linux/LinuxApplicationLocatorBackend.h"
#include "tracking/linux/ProcessInspection.h"

namespace lexmoor {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty() ? text : std::nullopt;
}

ResolvedApplicationIdentity fromEntry(const DesktopApplication& application) {
    return {application.storedIdentifier, application.name};
}

}  // namespace

LinuxApplicationIdentityResolver::LinuxApplicationIdentityResolver(
    LinuxApplicationEnvironment environment, std::shared_ptr<DesktopApplicationIndex> index)
    : environment_(std::move(environment)), index_(std::move(index)) {}

std::shared_ptr<LinuxApplicationIdentityResolver> LinuxApplicationIdentityResolver::makeSystem() {
    return std::make_shared<LinuxApplicationIdentityResolver>(
        LinuxApplicationLocatorBackend::systemEnvironment(),
        LinuxApplicationLocatorBackend::systemIndex());
}

bool LinuxApplicationIdentityResolver::isLocalProcess(const WindowIdentityHints& hints) const {
    // A pid means something only on the machine that runs the window's client.
    return hints.processIdentifier > 0 && hints.clientMachine && !environment_.hostName.empty() &&
           equalsIgnoringCase(*hints.clientMachine, environment_.hostName);
}

std::optional<ResolvedApplicationIdentity> LinuxApplicationIdentityResolver::resolve(
    const WindowIdentityHints& hints) const {
    const bool local = isLocalProcess(hints);
    if (local && hints.processIdentifier == environment_.ownProcessIdentifier) {
        return ResolvedApplicationIdentity{std::string(kOwnBundleIdentifier),
                                           std::string(kOwnApplicationName)};
    }
    const auto className = nonEmpty(hints.className);
    const auto instance = nonEmpty(hints.classInstance);
    const auto applications = index_->applications();

    if (className) {
        for (const DesktopApplication& application : *applications) {
            if (application.startupWMClass == *className) {
                return fromEntry(application);
            }
        }
    }

    if (local) {
        if (const auto sandbox =
                procfs::sandboxedApplication(environment_.procRoot, hints.processIdentifier)) {
            const DesktopApplication* entry = nullptr;
            for (const DesktopApplication& application : *applications) {
                const bool matches =
                    sandbox->kind == procfs::SandboxedApplication::Kind::flatpak
                        ? application.desktopId == sandbox->identifier
                        // Snaps export "<snap>_<app>.desktop".
                        : application.desktopId == sandbox->identifier ||
                              application.desktopId.starts_with(sandbox->identifier + "_");
                if (matches) {
                    entry = &application;
                    break;
                }
            }
            return ResolvedApplicationIdentity{
                linuxids::storedIdentifier(sandbox->identifier),
                entry ? entry->name : className.value_or(sandbox->identifier)};
        }
    }

    for (const auto& name : {className, instance}) {
        if (!name) {
            continue;
        }
        for (const DesktopApplication& application : *applications) {
            if (equalsIgnoringCase(application.desktopId, *name)) {
                return fromEntry(application);
            }
        }
    }

    if (className) {
        return ResolvedApplicationIdentity{linuxids::storedIdentifier(*className), *className};
    }
    return std::nullopt;
}

}  // namespace lexmoor
