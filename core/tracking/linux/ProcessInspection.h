#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What /proc tells about a process. Every read is guarded: a process may end between two
// reads, and everything in it is under the process's control.
namespace lexmoor::procfs {

// A sandboxed application as its cgroup names it: a flatpak id ("md.obsidian.Obsidian") or
// a snap name ("firefox").
struct SandboxedApplication {
    enum class Kind { flatpak, snap };
    Kind kind;
    std::string identifier;

    friend bool operator==(const SandboxedApplication&, const SandboxedApplication&) = default;
};

// From /proc/<pid>/cgroup: the scope systemd made for a flatpak or snap application.
std::optional<SandboxedApplication> sandboxedApplication(const std::filesystem::path& procRoot,
                                                         pid_t pid);
// The same, from the text of a cgroup file.
std::optional<SandboxedApplication> parseCgroup(std::string_view text);

// The processes whose /proc folder belongs to `uid`.
std::vector<pid_t> userProcesses(const std::filesystem::path& procRoot, uid_t uid);

// The names a process goes by: its executable's file name, its argv[0]'s file name and its
// comm, those that could be read.
std::vector<std::string> processNames(const std::filesystem::path& procRoot, pid_t pid);

}  // namespace lexmoor::procfs
