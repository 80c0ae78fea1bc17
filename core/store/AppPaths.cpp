#include "store/AppPaths.h"

#include <array>
#include <system_error>
#include <vector>

#include "model/Log.h"
#include "store/FileIO.h"
#include "store/Sha256.h"
#include "store/linux/ProcessAppPathsEnvironment.h"

namespace lexmoor {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 4> kICloudOffValues{"0", "false", "no", "off"};
constexpr std::array<std::string_view, 2> kCompanionSuffixes{"-wal", "-shm"};
constexpr std::size_t kMaximumFolderNameLength = 200;
constexpr std::string_view kCopySuffix = ".copying";

std::string asciiLowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool isOrdinaryNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Present, absent, or unknown when the file system would not say (then the copy steps
// leave everything alone).
std::optional<bool> fileExists(const fs::path& path) {
    std::error_code error;
    const bool exists = fs::exists(path, error);
    if (error) {
        return std::nullopt;
    }
    return exists;
}

bool isPresent(const fs::path& path) {
    return fileExists(path).value_or(false);
}

void removeQuietly(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
}

struct FileCopy {
    fs::path from;
    fs::path to;
};

// The copies that bring one database (and its -wal and -shm files) from `source` to `target`.
// The main file comes first; a companion the source lacks is removed at the target, since
// one left there beside a missing main file could only be replayed into the wrong database.
std::vector<FileCopy> databaseCopies(const fs::path& source, const fs::path& target) {
    std::vector<FileCopy> copies{{source, target}};
    for (const std::string_view suffix : kCompanionSuffixes) {
        const fs::path from = withSuffix(source, suffix);
        if (isPresent(from)) {
            copies.push_back({from, withSuffix(target, suffix)});
        } else {
            removeQuietly(withSuffix(target, suffix));
        }
    }
    return copies;
}

// Copies every file under a temporary name beside its target and renames the copies into
// place only when all of them succeeded, the first one (the main database) last: until it is
// in place the target database does not exist, so a failed run is simply tried again.
bool copyAllOrNothing(const AppPathsEnvironment& environment, const std::vector<FileCopy>& copies) {
    std::vector<fs::path> temporaries;
    temporaries.reserve(copies.size());
    auto discardTemporaries = [&temporaries] {
        for (const auto& temporary : temporaries) {
            removeQuietly(temporary);
        }
    };
    for (const auto& copy : copies) {
        temporaries.push_back(withSuffix(copy.to, kCopySuffix));
        if (!environment.copyFile(copy.from, temporaries.back())) {
            discardTemporaries();
            return false;
        }
    }
    auto place = [&](std::size_t index) {
        std::error_code error;
        fs::rename(temporaries[index], copies[index].to, error);
        return !error;
    };
    for (std::size_t index = 1; index < copies.size(); ++index) {
        if (!place(index)) {
            discardTemporaries();
            return false;
        }
    }
    if (!place(0)) {
        discardTemporaries();
        return false;
    }
    for (const auto& copy : copies) {
        fileio::syncDirectory(copy.to.parent_path());
    }
    return true;
}

}  // namespace

AppPaths::AppPaths(std::shared_ptr<const AppPathsEnvironment> environment)
    : environment_(std::move(environment)) {}

AppPaths& AppPaths::shared() {
    static AppPaths paths(std::make_shared<ProcessAppPathsEnvironment>());
    return paths;
}

fs::path AppPaths::dataDirectory() const {
    std::call_once(dataDirectoryOnce_, [this] { dataDirectory_ = resolveDataDirectory(); });
    return dataDirectory_;
}

fs::path AppPaths::resolveDataDirectory() const {
    const std::optional<fs::path> cloudRoot =
        shouldUseICloud() ? iCloudDriveContainer() : std::nullopt;
    const fs::path applicationSupport = localApplicationSupport();

    // An explicit directory is used exactly as given: no folder appended, nothing copied.
    if (auto explicitDirectory = environment_->variable(std::string(kDataDirectoryVariable));
        explicitDirectory && !explicitDirectory->empty()) {
        return ensureDirectory(fs::path(*explicitDirectory));
    }
    if (!cloudRoot) {
        return ensureDirectory(applicationSupport / kFolderName);
    }
    const fs::path destination = ensureDirectory(*cloudRoot / kFolderName);
    migrateLocalStoreIfNeeded(destination, applicationSupport);
    return destination;
}

bool AppPaths::isCloudPath(const fs::path& path) const {
    const std::optional<fs::path> root = iCloudDriveContainer();
    if (!root) {
        return false;
    }
    // Compared by whole components, so ".../Drive2" is not inside ".../Drive".
    const fs::path inside = path.lexically_normal();
    fs::path container = root->lexically_normal();
    if (!container.has_filename()) {
        container = container.parent_path();  // a trailing separator
    }
    auto component = inside.begin();
    for (const fs::path& part : container) {
        if (component == inside.end() || *component != part) {
            return false;
        }
        ++component;
    }
    return true;
}

std::string AppPaths::accountFolderName(const std::optional<std::string>& accountKey) {
    if (!accountKey) {
        return std::string(kLocalAccountFolderName);
    }
    const std::string& key = *accountKey;
    bool ordinary = !key.empty() && key.size() <= kMaximumFolderNameLength && key != "." &&
                    key != ".." && key != kLocalAccountFolderName;
    for (std::size_t i = 0; ordinary && i < key.size(); ++i) {
        ordinary = isOrdinaryNameCharacter(key[i]);
    }
    if (ordinary) {
        return key;
    }

    // "~" never occurs in an ordinary name nor in a percent-encoding (it is encoded itself),
    // so the encoded and hashed forms can meet neither an ordinary name nor each other.
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded = "~";
    for (const char c : key) {
        if (isOrdinaryNameCharacter(c)) {
            encoded.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded.push_back('%');
            encoded.push_back(kHexDigits[byte >> 4]);
            encoded.push_back(kHexDigits[byte & 0x0f]);
        }
        if (encoded.size() > kMaximumFolderNameLength) {
            return "~~" + sha256Hex(key);
        }
    }
    return encoded;
}

fs::path AppPaths::accountDataDirectory(const std::optional<std::string>& accountKey) const {
    return ensureDirectory(dataDirectory() / kAccountsFolderName / accountFolderName(accountKey));
}

fs::path AppPaths::databaseURL(const std::optional<std::string>& accountKey) const {
    const fs::path folder = accountDataDirectory(accountKey);
    adoptLegacyDataIfNeeded(folder);
    return folder / kDatabaseFileName;
}

fs::path AppPaths::databaseURL() const {
    return dataDirectory() / kDatabaseFileName;
}

fs::path AppPaths::backupsDirectory() const {
    return ensureDirectory(dataDirectory() / kBackupsFolderName);
}

fs::path AppPaths::exportsDirectory() const {
    return ensureDirectory(dataDirectory() / kExportsFolderName);
}

fs::path AppPaths::communityDataURL() const {
    return dataDirectory() / kCommunityFileName;
}

bool AppPaths::shouldUseICloud() const {
    if (auto value = environment_->variable(std::string(kUseICloudVariable))) {
        const std::string lowered = asciiLowercase(*value);
        for (const std::string_view off : kICloudOffValues) {
            if (lowered == off) {
                return false;
            }
        }
        return true;
    }
    return environment_->bundleValues().useCloudDrive.value_or(true);
}

std::optional<fs::path> AppPaths::iCloudDriveContainer() const {
    auto root = environment_->cloudDriveRoot();
    std::error_code error;
    if (root && fs::is_directory(*root, error)) {
        return root;
    }
    return std::nullopt;
}

fs::path AppPaths::localApplicationSupport() const {
    // Relative values are invalid for the XDG base directories and are ignored.
    if (auto value = environment_->variable("XDG_DATA_HOME");
        value && fs::path(*value).is_absolute()) {
        return fs::path(*value);
    }
    return environment_->homeDirectory() / ".local" / "share";
}

fs::path AppPaths::preferencesFile() const {
    fs::path configHome = environment_->homeDirectory() / ".config";
    if (auto value = environment_->variable("XDG_CONFIG_HOME");
        value && fs::path(*value).is_absolute()) {
        configHome = fs::path(*value);
    }
    return configHome / kFolderName / kPreferencesFileName;
}

fs::path AppPaths::ensureDirectory(const fs::path& directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    return directory;
}

void AppPaths::adoptLegacyDataIfNeeded(const fs::path& accountFolder) const {
    const fs::path dataFolder = dataDirectory();
    const fs::path marker = dataFolder / kLegacyAdoptedMarkerName;
    const fs::path legacyDatabase = dataFolder / kDatabaseFileName;
    const fs::path target = accountFolder / kDatabaseFileName;

    std::lock_guard lock(adoptionMutex_);
    // A scope that already has a database keeps it; a failed adoption leaves none behind.
    if (fileExists(marker).value_or(true) || fileExists(target).value_or(true) ||
        !isPresent(legacyDatabase)) {
        return;
    }
    std::vector<FileCopy> copies = databaseCopies(legacyDatabase, target);
    const fs::path legacyCommunity = dataFolder / kCommunityFileName;
    const fs::path accountCommunity = accountFolder / kCommunityFileName;
    if (isPresent(legacyCommunity) && !fileExists(accountCommunity).value_or(true)) {
        copies.push_back({legacyCommunity, accountCommunity});
    }
    if (!copyAllOrNothing(*environment_, copies)) {
        Log::app().error("Could not adopt pre-account Quorvane data; it stays in place");
        return;
    }
    if (!fileio::writeFileAtomically(marker, "")) {
        Log::app().error("Could not mark pre-account Quorvane data as adopted");
    }
    Log::app().notice("Adopted pre-account Quorvane data into the first account scope");
}

void AppPaths::migrateLocalStoreIfNeeded(const fs::path& destination,
                                         const fs::path& applicationSupport) const {
    const fs::path localFolder = applicationSupport / kFolderName;
    const fs::path localDatabase = localFolder / kDatabaseFileName;
    const fs::path target = destination / kDatabaseFileName;
    if (fileExists(target).value_or(true) || !isPresent(localDatabase)) {
        return;
    }
    std::vector<FileCopy> copies = databaseCopies(localDatabase, target);
    const fs::path localCommunity = localFolder / kCommunityFileName;
    const fs::path cloudCommunity = destination / kCommunityFileName;
    if (isPresent(localCommunity) && !fileExists(cloudCommunity).value_or(true)) {
        copies.push_back({localCommunity, cloudCommunity});
    }
    if (!copyAllOrNothing(*environment_, copies)) {
        Log::app().error("Could not copy Quorvane data to iCloud Drive; the local copy is kept");
        return;
    }
    Log::app().notice("Migrated Quorvane data to iCloud Drive (local copy kept)");
}

}  // namespace lexmoor
