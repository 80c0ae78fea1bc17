#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "store/AppPathsEnvironment.h"

namespace lexmoor {

// Where the system keeps its files: one data directory, chosen once from the environment,
// the bundle values and the presence of a cloud drive, and under it one folder per account.
// Also carries the two one-time copy steps that bring data of older layouts into the current
// one. File-system failures never raise: the paths are returned regardless and opening the
// database reports the problem.
class AppPaths {
  public:
    static constexpr std::string_view kDataDirectoryVariable = "QUORVANE_DATA_DIR";
    static constexpr std::string_view kUseICloudVariable = "QUORVANE_USE_ICLOUD";
    static constexpr std::string_view kUseICloudBundleKey = "QuorvaneUseICloudDrive";
    static constexpr std::string_view kFolderName = "Quorvane";
    static constexpr std::string_view kAccountsFolderName = "Accounts";
    static constexpr std::string_view kLocalAccountFolderName = "local";
    static constexpr std::string_view kDatabaseFileName = "Quorvane.sqlite";
    static constexpr std::string_view kCommunityFileName = "community.json";
    static constexpr std::string_view kBackupsFolderName = "Backups";
    static constexpr std::string_view kExportsFolderName = "Exports";
    static constexpr std::string_view kLegacyAdoptedMarkerName = ".legacy-data-adopted";
    static constexpr std::string_view kPreferencesFileName = "preferences.json";

    explicit AppPaths(std::shared_ptr<const AppPathsEnvironment> environment);

    // The instance over the real process environment; its data directory is fixed at first use.
    static AppPaths& shared();

    // Resolved on first use, then fixed for the life of this instance.
    std::filesystem::path dataDirectory() const;
    bool isICloudBacked() const { return isCloudPath(dataDirectory()); }
    // Whether `path` lies inside the cloud drive's root (iCloudDriveContainer), where another
    // process synchronises files one by one. Never on Linux, which has no system cloud drive:
    // there QUORVANE_DATA_DIR is the way to keep the data in a synced folder.
    bool isCloudPath(const std::filesystem::path& path) const;

    // D/"Accounts"/name, created when missing; name is accountFolderName(accountKey).
    std::filesystem::path accountDataDirectory(const std::optional<std::string>& accountKey) const;
    // The account folder's database; adopts the pre-account database into it first, once per
    // data directory.
    std::filesystem::path databaseURL(const std::optional<std::string>& accountKey) const;
    // D/"Quorvane.sqlite", the location from before accounts.
    std::filesystem::path databaseURL() const;
    std::filesystem::path backupsDirectory() const;
    std::filesystem::path exportsDirectory() const;
    std::filesystem::path communityDataURL() const;

    // Whether the environment or the bundle asks for the cloud drive.
    bool shouldUseICloud() const;
    // The cloud drive's root when it exists as a directory.
    std::optional<std::filesystem::path> iCloudDriveContainer() const;
    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    std::filesystem::path localApplicationSupport() const;
    // $XDG_CONFIG_HOME (absolute, else ~/.config)/"Quorvane"/"preferences.json"; not created.
    std::filesystem::path preferencesFile() const;

    // Creates the directory with its parents; errors are dropped. Returns `directory`.
    static std::filesystem::path ensureDirectory(const std::filesystem::path& directory);

    // The folder name of an account scope: "local" without a key. Account keys come from the
    // service, so the mapping is one-to-one and never leaves "Accounts": a key made only of
    // letters, digits, ".", "-" and "_" (not ".", "..", "local", nor longer than 200 bytes)
    // keeps its name; any other key becomes "~" and its percent-encoding, or, when that is
    // too long, "~~" and the SHA-256 of the key. Neither form can be an ordinary name.
    static std::string accountFolderName(const std::optional<std::string>& accountKey);

  private:
    std::filesystem::path resolveDataDirectory() const;
    // Copies the pre-account database (with -wal and -shm) and community file into the
    // account folder, all or nothing, and then writes the marker.
    void adoptLegacyDataIfNeeded(const std::filesystem::path& accountFolder) const;
    // Copies the local database into the cloud drive's folder, all or nothing.
    void migrateLocalStoreIfNeeded(const std::filesystem::path& destination,
                                   const std::filesystem::path& applicationSupport) const;

    std::shared_ptr<const AppPathsEnvironment> environment_;
    // Written once under dataDirectoryOnce_, read-only afterwards.
    mutable std::once_flag dataDirectoryOnce_;
    mutable std::filesystem::path dataDirectory_;
    // Serialises the adoption step, so two scopes asking at once cannot both take the data or
    // write the same temporary files.
    mutable std::mutex adoptionMutex_;
};

}  // namespace lexmoor
