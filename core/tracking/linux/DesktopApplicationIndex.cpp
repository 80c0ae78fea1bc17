#include "tracking/linux/DesktopApplicationIndex.h"

#include <algorithm>
#include <chrono>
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

}  // namespace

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
            std::error_code sizeError;
            const auto size = fs::file_size(candidate.file, sizeError);
            if (sizeError || size > kMaximumEntrySize) {
                continue;
            }
            std::string text;
            if (fileio::readWholeFile(candidate.file, text) != fileio::ReadOutcome::read) {
                continue;
            }
            const auto entry = DesktopEntry::parse(text);
            if (!entry) {
                continue;
            }
            const auto type = entry->value("Type");
            const auto name = entry->localizedValue("Name", messagesLocale_);
            if (!type || !name || name->empty()) {
                continue;
            }
            claimed.insert(desktopId);
            if (*type != "Application" || entry->booleanValue("Hidden") == true) {
                continue;
            }
            DesktopApplication application{
                .desktopId = desktopId,
                .file = candidate.file,
                .name = *name,
                .startupWMClass = entry->value("StartupWMClass"),
            };
            if (const auto program = entry->execProgram()) {
                application.executable = fileName(*program);
            }
            if (const auto tryExec = entry->value("TryExec"); tryExec && !tryExec->empty()) {
                application.tryExecutable = fileName(*tryExec);
            }
            application.storedIdentifier = linuxids::storedIdentifier(desktopId);
            applications->push_back(std::move(application));
        }
    }

    mustRescan_ = std::any_of(watched.begin(), watched.end(), [&](const auto& folder) {
        return folder.second && *folder.second >= scanStart - kTimeMargin;
    });
    watched_ = std::move(watched);
    applications_ = std::move(applications);
}

}  // namespace lexmoor
