#include "tracking/linux/DesktopApplicationIndex.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "store/FileIO.h"
#include "tracking/linux/DesktopEntry.h"
#include "tracking/linux/LinuxApplicationIds.h"

namespace lexmoor {

namespace fs = std::filesystem;

namespace {

// Desktop entries are a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaximumEntrySize = 1024 * 1024;
// File times move in clock ticks: a folder changed within this margin of a scan may change
// again without its time moving.
constexpr auto kTimeMargin = std::chrono::seconds(2);

std::optional<fs::file_time_type> folderTime(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    const auto time = fs::last_write_time(folder, error);
    if (error) {
        return std::nullopt;
    }
    return time;
}

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

struct Candidate {
    std::string relative;
    fs::path file;
};

// A snap's name, which its windows' cgroup carries: the entry says it, or its Exec starts the
// snap's wrapper in /snap/bin ("<snap>" or "<snap>.<app>").
std::optional<std::string> snapName(const DesktopEntry& entry) {
    if (auto name = entry.value("X-SnapInstanceName"); name && !name->empty()) {
        return name;
    }
    constexpr std::string_view wrappers = "/snap/bin/";
    const auto program = entry.execProgram();
    if (!program || !program->starts_with(wrappers) || program->size() == wrappers.size()) {
        return std::nullopt;
    }
    std::string name = program->substr(wrappers.size());
    name.resize(std::min(name.find('.'), name.size()));
    return name.empty() ? std::nullopt : std::optional(name);
}

// The entry's own id, before entries claiming one window class are joined.
std::string ownIdentifier(std::string_view desktopId, const DesktopEntry& entry) {
    // A flatpak's exported entries name their application; its windows resolve to that.
    if (auto flatpak = entry.value("X-Flatpak"); flatpak && !flatpak->empty()) {
        return linuxids::storedIdentifier(*flatpak);
    }
    if (const auto snap = snapName(entry)) {
        return linuxids::storedIdentifier(*snap);
    }
    return linuxids::storedIdentifier(desktopId);
}

// Absent without a Type or a non-empty Name; any Type otherwise (the caller decides).
std::optional<DesktopApplication> describe(std::string desktopId, const fs::path& file,
                                           const DesktopEntry& entry, std::string_view locale) {
    const auto name = entry.localizedValue("Name", locale);
    if (!entry.value("Type") || !name || name->empty()) {
        return std::nullopt;
    }
    DesktopApplication application{
        .desktopId = std::move(desktopId),
        .file = file,
        .name = *name,
        .startupWMClass = entry.value("StartupWMClass"),
    };
    if (const auto program = entry.execProgram()) {
        application.executable = fileName(*program);
    }
    if (const auto arguments = entry.execProgramArguments()) {
        // Field codes (%U) are filled in at launch and say nothing of the mode.
        application.execTakesOptions =
            std::any_of(arguments->begin(), arguments->end(),
                        [](const std::string& argument) { return argument.starts_with('-'); });
    }
    if (const auto tryExec = entry.value("TryExec"); tryExec && !tryExec->empty()) {
        application.tryExecutable = fileName(*tryExec);
    }
    if (auto icon = entry.value("Icon"); icon && !icon->empty()) {
        application.icon = std::move(icon);
    }
    application.noDisplay = entry.booleanValue("NoDisplay") == true;
    application.storedIdentifier = ownIdentifier(application.desktopId, entry);
    return application;
}

std::optional<DesktopEntry> readEntry(const fs::path& file) {
    std::error_code sizeError;
    const auto size = fs::file_size(file, sizeError);
    if (sizeError || size > kMaximumEntrySize) {
        return std::nullopt;
    }
    std::string text;
    if (fileio::readWholeFile(file, text) != fileio::ReadOutcome::read) {
        return std::nullopt;
    }
    return DesktopEntry::parse(text);
}

}  // namespace

std::string DesktopApplicationIndex::desktopIdOf(const fs::path& file) {
    std::vector<std::string> parts;
    for (const auto& part : file) {
        parts.push_back(part.string());
    }
    std::size_t first = parts.empty() ? 0 : parts.size() - 1;
    for (std::size_t index = parts.size(); index-- > 1;) {
        if (parts[index - 1] == "applications") {
            first = index;
            break;
        }
    }
    std::string id;
    for (std::size_t index = first; index < parts.size(); ++index) {
        if (!id.empty()) {
            id += '-';
        }
        id += parts[index];
    }
    constexpr std::string_view suffix = ".desktop";
    if (id.size() > suffix.size() && id.ends_with(suffix)) {
        id.resize(id.size() - suffix.size());
    }
    return id;
}

std::optional<DesktopApplication> DesktopApplicationIndex::applicationOfFile(
    const fs::path& file, std::string_view locale) const {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto entry = readEntry(file);
    const std::string desktopId = desktopIdOf(file);
    if (!entry || desktopId.empty() || entry->value("Type") != "Application") {
        return std::nullopt;
    }
    auto application = describe(desktopId, file, *entry, locale);
    if (!application) {
        return std::nullopt;
    }
    // Its windows meet the installed entry of its id first, else the first entry claiming
    // its window class.
    const auto installed = applications();
    for (const DesktopApplication& other : *installed) {
        if (other.desktopId == application->desktopId) {
            application->storedIdentifier = other.storedIdentifier;
            return application;
        }
    }
    if (application->startupWMClass) {
        for (const DesktopApplication& other : *installed) {
            if (other.startupWMClass == application->startupWMClass) {
                application->storedIdentifier = other.storedIdentifier;
                break;
            }
        }
    }
    return application;
}

DesktopApplicationIndex::DesktopApplicationIndex(std::vector<fs::path> dataDirectories,
                                                 std::string messagesLocale)
    : dataDirectories_(std::move(dataDirectories)), messagesLocale_(std::move(messagesLocale)) {}

std::shared_ptr<const std::vector<DesktopApplication>> DesktopApplicationIndex::applications()
    const {
    std::lock_guard lock(mutex_);
    if (mustRescan_ || changedLocked()) {
        scanLocked();
    }
    return applications_;
}

bool DesktopApplicationIndex::changedLocked() const {
    return std::any_of(watched_.begin(), watched_.end(), [](const auto& watched) {
        return folderTime(watched.first) != watched.second;
    });
}

void DesktopApplicationIndex::scanLocked() const {
    const auto scanStart = fs::file_time_type::clock::now();
    auto applications = std::make_shared<std::vector<DesktopApplication>>();
    std::vector<std::pair<fs::path, Stamp>> watched;
    std::set<std::string> claimed;

    for (const fs::path& dataDirectory : dataDirectories_) {
        const fs::path root = dataDirectory / "applications";
        watched.emplace_back(root, folderTime(root));
        if (!watched.back().second) {
            continue;
        }
        std::vector<Candidate> candidates;
        std::error_code error;
        fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied,
                                              error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            const fs::directory_entry& item = *walk;
            std::error_code statusError;
            if (item.is_directory(statusError) && !item.is_symlink(statusError)) {
                watched.emplace_back(item.path(), folderTime(item.path()));
                continue;
            }
            const fs::path& path = item.path();
            if (path.extension() != ".desktop" || !item.is_regular_file(statusError)) {
                continue;
            }
            candidates.push_back({path.lexically_relative(root).generic_string(), path});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.relative < b.relative; });

        for (const Candidate& candidate : candidates) {
            std::string desktopId = candidate.relative.substr(
                0, candidate.relative.size() - std::string_view(".desktop").size());
            std::replace(desktopId.begin(), desktopId.end(), '/', '-');
            if (desktopId.empty() || claimed.contains(desktopId)) {
                continue;
            }
            const auto entry = readEntry(candidate.file);
            if (!entry) {
                continue;
            }
            auto application = describe(desktopId, candidate.file, *entry, messagesLocale_);
            if (!application) {
                continue;
            }
            claimed.insert(desktopId);
            if (entry->value("Type") != "Application" || entry->booleanValue("Hidden") == true) {
                continue;
            }
            applications->push_back(std::move(*application));
        }
    }

    // Windows of a class several entries claim resolve to the first of them, so every one of
    // those entries stands for that application.
    std::map<std::string, std::string, std::less<>> classOwners;
    for (DesktopApplication& application : *applications) {
        if (application.startupWMClass) {
            const auto [owner, inserted] =
                classOwners.try_emplace(*application.startupWMClass, application.storedIdentifier);
            application.storedIdentifier = owner->second;
        }
    }

    mustRescan_ = std::any_of(watched.begin(), watched.end(), [&](const auto& folder) {
        return folder.second && *folder.second >= scanStart - kTimeMargin;
    });
    watched_ = std::move(watched);
    applications_ = std::move(applications);
}

}  // namespace lexmoor
