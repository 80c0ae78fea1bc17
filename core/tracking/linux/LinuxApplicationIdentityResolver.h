#pragma once

#include <memory>

#include "tracking/ApplicationIdentityResolving.h"
#include "tracking/linux/DesktopApplicationIndex.h"
#include "tracking/linux/LinuxApplicationEnvironment.h"

namespace lexmoor {

// Turns an X11 window's hints into the stored application id, in this order: our own process;
// the installed desktop entry that _GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE names; the
// entry whose StartupWMClass is the window's class; the flatpak or snap sandbox of its process
// (only for a window of this host, and only then: a sandboxed window's pid is its sandbox's
// and may name an unrelated host process); the entry whose id, else whose Exec or TryExec
// program, is the class or the instance, ignoring case (of a program's several entries, the
// one that names the class in its ids, then one a menu shows, then one that passes the
// program no options of its own); the class itself. An entry gives its
// stored id (DesktopApplication::storedIdentifier), the one "Add Application…" records for it,
// so an added entry and its windows meet. The name is the entry's localized Name, else the
// class.
//
// A terminal's window is the terminal's, whatever runs inside it.
class LinuxApplicationIdentityResolver final : public ApplicationIdentityResolving {
  public:
    LinuxApplicationIdentityResolver(LinuxApplicationEnvironment environment,
                                     std::shared_ptr<DesktopApplicationIndex> index);

    // Over this process's environment, sharing the application locator's index.
    static std::shared_ptr<LinuxApplicationIdentityResolver> makeSystem();

    std::optional<ResolvedApplicationIdentity> resolve(
        const WindowIdentityHints& hints) const override;

    // The ids an earlier version gave the windows that now meet `application` through its
    // program or its application id (a window whose class is its Exec or TryExec program),
    // where they differ from its stored id: Exec's program's first, then TryExec's. The
    // window's own case is unknown here: compare them ignoring case.
    std::vector<std::string> formerIdentifiersOf(
        const DesktopApplication& application,
        const std::vector<DesktopApplication>& applications) const;

  private:
    bool isLocalProcess(const WindowIdentityHints& hints) const;
    std::optional<ResolvedApplicationIdentity> resolveCurrent(
        const WindowIdentityHints& hints, bool local,
        const std::vector<DesktopApplication>& applications) const;
    // What the resolver gave before it read the applications' own ids and their programs.
    std::optional<std::string> formerIdentifier(
        const WindowIdentityHints& hints, bool local,
        const std::vector<DesktopApplication>& applications) const;

    const LinuxApplicationEnvironment environment_;
    const std::shared_ptr<DesktopApplicationIndex> index_;
};

}  // namespace lexmoor
