#include "tracking/linux/LinuxApplicationIdentityResolver.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <tuple>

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

// _KDE_NET_WM_DESKTOP_FILE holds a desktop file's name, with or without ".desktop", and now
// and then its path.
std::optional<std::string> desktopIdNamed(const std::optional<std::string>& desktopFile) {
    if (!desktopFile || desktopFile->empty()) {
        return std::nullopt;
    }
    std::string id = desktopFile->front() == '/'
                         ? DesktopApplicationIndex::desktopIdOf(*desktopFile)
                         : *desktopFile;
    constexpr std::string_view suffix = ".desktop";
    if (id.size() > suffix.size() && id.ends_with(suffix)) {
        id.resize(id.size() - suffix.size());
    }
    return id.empty() ? std::nullopt : std::optional(id);
}

// The part of a reverse-DNS desktop id that names the application ("mousepad" of
// "org.xfce.mousepad"); the whole id when it has no dots.
std::string_view lastDottedPart(std::string_view desktopId) {
    const auto dot = desktopId.rfind('.');
    return dot == std::string_view::npos ? desktopId : desktopId.substr(dot + 1);
}

// The entry whose Exec or TryExec program is the window's class or instance, ignoring case.
// A program often has more entries than its main one (its settings, a new window), any of
// which may sort first: the main one names the window's class in its own ids, a menu shows
// it, and it starts the program without options of its own. A program named by the class
// comes before one named by the instance; the index's order settles the rest.
const DesktopApplication* programEntry(const std::optional<std::string>& className,
                                       const std::optional<std::string>& instance,
                                       const std::vector<DesktopApplication>& applications) {
    const auto runs = [](const DesktopApplication& application,
                         const std::optional<std::string>& name) {
        return name &&
               ((application.executable && equalsIgnoringCase(*application.executable, *name)) ||
                (application.tryExecutable &&
                 equalsIgnoringCase(*application.tryExecutable, *name)));
    };
    const auto namesClass = [&](const DesktopApplication& application) {
        return className && ((application.startupWMClass &&
                              equalsIgnoringCase(*application.startupWMClass, *className)) ||
                             equalsIgnoringCase(application.desktopId, *className) ||
                             equalsIgnoringCase(lastDottedPart(application.desktopId), *className));
    };
    const DesktopApplication* best = nullptr;
    std::tuple<bool, bool, bool, bool> bestRank{};
    for (const DesktopApplication& application : applications) {
        const bool byClass = runs(application, className);
        if (!byClass && !runs(application, instance)) {
            continue;
        }
        const std::tuple rank{namesClass(application), !application.noDisplay, byClass,
                              !application.execTakesOptions};
        // Strictly better only: of equals, the first in the index's order stays.
        if (best == nullptr || rank > bestRank) {
            best = &application;
            bestRank = rank;
        }
    }
    return best;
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
    const auto applications = index_->applications();
    auto identity = resolveCurrent(hints, local, *applications);
    if (identity) {
        auto former = formerIdentifier(hints, local, *applications);
        if (former && *former != identity->bundleIdentifier) {
            identity->formerBundleIdentifier = std::move(former);
        }
    }
    return identity;
}

std::optional<ResolvedApplicationIdentity> LinuxApplicationIdentityResolver::resolveCurrent(
    const WindowIdentityHints& hints, bool local,
    const std::vector<DesktopApplication>& applications) const {
    const auto className = nonEmpty(hints.className);
    const auto instance = nonEmpty(hints.classInstance);

    // The application's own word for its entry, when that entry is installed.
    for (const auto& named : {nonEmpty(hints.applicationId), desktopIdNamed(hints.desktopFile)}) {
        if (!named) {
            continue;
        }
        for (const DesktopApplication& application : applications) {
            if (application.desktopId == *named) {
                return fromEntry(application);
            }
        }
    }

    if (className) {
        for (const DesktopApplication& application : applications) {
            if (application.startupWMClass == *className) {
                return fromEntry(application);
            }
        }
    }

    if (local) {
        if (const auto sandbox =
                procfs::sandboxedApplication(environment_.procRoot, hints.processIdentifier)) {
            const DesktopApplication* entry = nullptr;
            for (const DesktopApplication& application : applications) {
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
        for (const DesktopApplication& application : applications) {
            if (equalsIgnoringCase(application.desktopId, *name)) {
                return fromEntry(application);
            }
        }
    }
    if (const DesktopApplication* entry = programEntry(className, instance, applications)) {
        return fromEntry(*entry);
    }

    if (className) {
        return ResolvedApplicationIdentity{linuxids::storedIdentifier(*className), *className};
    }
    return std::nullopt;
}

std::vector<std::string> LinuxApplicationIdentityResolver::formerIdentifiersOf(
    const DesktopApplication& application,
    const std::vector<DesktopApplication>& applications) const {
    std::vector<std::string> former;
    for (const auto& program : {application.executable, application.tryExecutable}) {
        // A class an entry names as its StartupWMClass met that entry before as now, in the
        // window's own case, which is not known here.
        if (!program || program->empty() ||
            std::any_of(applications.begin(), applications.end(), [&](const auto& other) {
                return other.startupWMClass && equalsIgnoringCase(*other.startupWMClass, *program);
            })) {
            continue;
        }
        // A window of another host: no sandbox answers, as for a class seen anywhere. Its
        // class met the entry through the program, or through the application id a toolkit
        // window carries (where another entry runs the same program, the program alone may
        // meet that one). An entry that passes the program options of its own opens a mode
        // of it (an editor's settings), whose windows carry the program's main id, never its
        // own.
        const WindowIdentityHints windows[] = {
            {.classInstance = program, .className = program},
            {.classInstance = program,
             .className = program,
             .applicationId = application.desktopId},
        };
        const std::size_t tried = application.execTakesOptions ? 1 : std::size(windows);
        for (const WindowIdentityHints& window : std::span(windows, tried)) {
            const auto current = resolveCurrent(window, false, applications);
            if (!current || current->bundleIdentifier != application.storedIdentifier) {
                continue;
            }
            auto earlier = formerIdentifier(window, false, applications);
            if (earlier && *earlier != application.storedIdentifier &&
                std::find(former.begin(), former.end(), *earlier) == former.end()) {
                former.push_back(std::move(*earlier));
            }
        }
    }
    return former;
}

std::optional<std::string> LinuxApplicationIdentityResolver::formerIdentifier(
    const WindowIdentityHints& hints, bool local,
    const std::vector<DesktopApplication>& applications) const {
    const auto className = nonEmpty(hints.className);
    const auto instance = nonEmpty(hints.classInstance);
    if (className) {
        for (const DesktopApplication& application : applications) {
            if (application.startupWMClass == *className) {
                return linuxids::storedIdentifier(application.desktopId);
            }
        }
    }
    if (local) {
        if (const auto sandbox =
                procfs::sandboxedApplication(environment_.procRoot, hints.processIdentifier)) {
            return linuxids::storedIdentifier(sandbox->identifier);
        }
    }
    for (const auto& name : {className, instance}) {
        if (!name) {
            continue;
        }
        for (const DesktopApplication& application : applications) {
            if (equalsIgnoringCase(application.desktopId, *name)) {
                return linuxids::storedIdentifier(application.desktopId);
            }
        }
    }
    if (className) {
        return linuxids::storedIdentifier(*className);
    }
    return std::nullopt;
}

}  // namespace lexmoor
