#include "tracking/linux/ProcessInspection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "model/NumberText.h"
#include "store/FileIO.h"

namespace lexmoor::procfs {

namespace fs = std::filesystem;

namespace {

bool isApplicationId(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
    });
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "app-flatpak-<id>-<number>.scope" (older: "flatpak-<id>-<number>.scope") or
// "snap.<name>.<app>-<uuid>.scope".
std::optional<SandboxedApplication> fromScope(std::string_view unit) {
    constexpr std::string_view kScope = ".scope";
    if (!unit.ends_with(kScope)) {
        return std::nullopt;
    }
    unit.remove_suffix(kScope.size());
    for (const std::string_view prefix :
         {std::string_view("app-flatpak-"), std::string_view("flatpak-")}) {
        if (!unit.starts_with(prefix)) {
            continue;
        }
        std::string_view rest = unit.substr(prefix.size());
        const auto dash = rest.rfind('-');
        if (dash == std::string_view::npos || !allDigits(rest.substr(dash + 1))) {
            return std::nullopt;
        }
        rest = rest.substr(0, dash);
        if (!isApplicationId(rest)) {
            return std::nullopt;
        }
        return SandboxedApplication{SandboxedApplication::Kind::flatpak, std::string(rest)};
    }
    constexpr std::string_view kSnap = "snap.";
    if (unit.starts_with(kSnap)) {
        std::string_view rest = unit.substr(kSnap.size());
        const auto dot = rest.find('.');
        if (dot == std::string_view::npos || !isApplicationId(rest.substr(0, dot))) {
            return std::nullopt;
        }
        return SandboxedApplication{SandboxedApplication::Kind::snap,
                                    std::string(rest.substr(0, dot))};
    }
    return std::nullopt;
}

std::string fileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

fs::path processFolder(const fs::path& procRoot, pid_t pid) {
    return procRoot / text::fromInteger(pid);
}

}  // namespace

std::optional<SandboxedApplication> parseCgroup(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // hierarchy:controllers:path
        const auto first = line.find(':');
        const auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) {
            continue;
        }
        std::string_view path = line.substr(second + 1);
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view component = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (auto application = fromScope(component)) {
                return application;
            }
        }
    }
    return std::nullopt;
}

std::optional<SandboxedApplication> sandboxedApplication(const fs::path& procRoot, pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    std::string text;
    if (fileio::readWholeFile(processFolder(procRoot, pid) / "cgroup", text) !=
        fileio::ReadOutcome::read) {
        return std::nullopt;
    }
    return parseCgroup(text);
}

std::vector<pid_t> userProcesses(const fs::path& procRoot, uid_t uid) {
    std::vector<pid_t> processes;
    std::error_code error;
    for (fs::directory_iterator walk(procRoot, error); !error && walk != fs::directory_iterator();
         walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        pid_t pid = 0;
        const auto [end, parsed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (parsed != std::errc() || end != name.data() + name.size() || pid <= 0) {
            continue;
        }
        struct stat status {};
        if (::stat(walk->path().c_str(), &status) == 0 && status.st_uid == uid) {
            processes.push_back(pid);
        }
    }
    return processes;
}

std::vector<std::string> processNames(const fs::path& procRoot, pid_t pid) {
    std::vector<std::string> names;
    const fs::path folder = processFolder(procRoot, pid);
    std::error_code error;
    std::string executable = fs::read_symlink(folder / "exe", error).string();
    if (!error) {
        constexpr std::string_view kDeleted = " (deleted)";
        if (std::string_view(executable).ends_with(kDeleted)) {
            executable.resize(executable.size() - kDeleted.size());
        }
        names.push_back(fileNameOf(executable));
    }
    std::string commandLine;
    if (fileio::readWholeFile(folder / "cmdline", commandLine) == fileio::ReadOutcome::read) {
        // argv[0] ends at the first NUL.
        names.push_back(fileNameOf(std::string_view(commandLine.c_str())));
    }
    std::string comm;
    if (fileio::readWholeFile(folder / "comm", comm) == fileio::ReadOutcome::read) {
        while (!comm.empty() && comm.back() == '\n') {
            comm.pop_back();
        }
        names.push_back(std::move(comm));
    }
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

}  // namespace lexmoor::procfs
