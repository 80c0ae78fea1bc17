#include "tracking/linux/LinuxApplicationLocatorBackend.h"

#include <set>

#include "tracking/linux/LinuxApplicationIdentityResolver.h"
#include "tracking/linux/LinuxApplicationIds.h"
#include "tracking/linux/ProcessInspection.h"

namespace lexmoor {

LinuxApplicationLocatorBackend::LinuxApplicationLocatorBackend(
    LinuxApplicationEnvironment environment, std::shared_ptr<DesktopApplicationIndex> index)
    : environment_(std::move(environment)), index_(std::move(index)) {}

const LinuxApplicationEnvironment& LinuxApplicationLocatorBackend::systemEnvironment() {
    static const LinuxApplicationEnvironment environment =
        LinuxApplicationEnvironment::fromProcess();
    return environment;
}

const std::shared_ptr<DesktopApplicationIndex>& LinuxApplicationLocatorBackend::systemIndex() {
    static const auto index = std::make_shared<DesktopApplicationIndex>(
        systemEnvironment().dataDirectories, systemEnvironment().messagesLocale);
    return index;
}

std::optional<DesktopApplication> LinuxApplicationLocatorBackend::find(
    std::string_view bundleIdentifier) const {
    const auto applications = index_->applications();
    for (const DesktopApplication& application : *applications) {
        if (application.storedIdentifier == bundleIdentifier) {
            return application;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> LinuxApplicationLocatorBackend::url(
    std::string_view bundleIdentifier) const {
    if (auto application = find(bundleIdentifier)) {
        return application->file;
    }
    return std::nullopt;
}

std::optional<std::string> LinuxApplicationLocatorBackend::displayName(
    std::string_view bundleIdentifier) const {
    if (auto application = find(bundleIdentifier)) {
        return application->name;
    }
    return std::nullopt;
}

bool LinuxApplicationLocatorBackend::isRunning(std::string_view bundleIdentifier) const {
    if (bundleIdentifier.empty()) {
        return false;
    }
    // Every name a process of this application may go by.
    std::set<std::string, std::less<>> names{std::string(bundleIdentifier)};
    for (const std::string_view name : linuxids::namesFor(bundleIdentifier)) {
        names.emplace(name);
    }
    const auto applications = index_->applications();
    for (const DesktopApplication& application : *applications) {
        if (application.storedIdentifier != bundleIdentifier) {
            continue;
        }
        names.insert(application.desktopId);
        for (const auto& program : {application.executable, application.tryExecutable}) {
            if (program) {
                names.insert(*program);
            }
        }
    }
    for (const pid_t pid :
         procfs::userProcesses(environment_.procRoot, environment_.userIdentifier)) {
        if (const auto sandbox = procfs::sandboxedApplication(environment_.procRoot, pid);
            sandbox && linuxids::storedIdentifier(sandbox->identifier) == bundleIdentifier) {
            return true;
        }
        for (const std::string& name : procfs::processNames(environment_.procRoot, pid)) {
            if (names.contains(name)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<ListedApplication> LinuxApplicationLocatorBackend::listedApplications() const {
    std::vector<ListedApplication> listed;
    std::set<std::string, std::less<>> seen;
    const auto applications = index_->applications();
    const LinuxApplicationIdentityResolver resolver(environment_, index_);
    for (const DesktopApplication& application : *applications) {
        // Entries that stand for one application (a window class several claim, a sandbox's
        // several entries) are listed once, as the first of them.
        if (application.noDisplay || !seen.insert(application.storedIdentifier).second) {
            continue;
        }
        listed.push_back(ListedApplication{
            .bundleIdentifier = application.storedIdentifier,
            .displayName = application.name,
            .icon = application.icon,
            .location = application.file,
            .formerBundleIdentifiers = resolver.formerIdentifiersOf(application, *applications),
        });
    }
    return listed;
}

std::shared_ptr<ApplicationLocatorBackend> makeDefaultApplicationLocatorBackend() {
    return std::make_shared<LinuxApplicationLocatorBackend>(
        LinuxApplicationLocatorBackend::systemEnvironment(),
        LinuxApplicationLocatorBackend::systemIndex());
}

}  // namespace lexmoor
