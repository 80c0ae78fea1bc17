#include "services/BackupService.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "store/FileIO.h"
#include "store/SQLiteDatabase.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilePrefix = "Lexmoor-";
constexpr std::string_view kExtension = ".sqlite";
// Far more copies in one second than any caller makes; past it something is wrong.
constexpr int kMaximumSameSecondCopies = 1000;
// January 1 of the year 1, where a file's date cannot be read.
constexpr Date kDistantPast = Date(-62135596800.0);

// Backups made by any instance in this process run one at a time, so the choice of a free
// name and the sweep of leftovers never race within the process; other processes are kept
// apart by the exclusive creation, the lock on the partial file and the rename that never
// replaces.
std::mutex& backupMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string systemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

LexmoorError fileFailure(std::string_view what, int error) {
    std::string message(what);
    message.append(": ").append(systemReason(error));
    return LexmoorError::databaseUnavailable(std::move(message));
}

void appendPadded(std::string& text, std::int64_t value, std::size_t width) {
    std::string digits = text::fromInteger(value < 0 ? -value : value);
    if (value < 0) {
        text += '-';
    }
    if (digits.size() < width) {
        text.append(width - digits.size(), '0');
    }
    text += digits;
}

// Renames without ever replacing an existing file. Gives 0 or the errno.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

// Removes the partial copies whose maker is gone: a live maker holds its file's lock.
void removeAbandonedPartials(const fs::path& folder) {
    std::error_code error;
    std::size_t removed = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kFilePrefix) || !name.ends_with(BackupService::kPartialSuffix)) {
            continue;
        }
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    if (removed > 0) {
        Log::database().notice("Removed " + text::fromUnsigned(removed) +
                               " unfinished backup copies");
    }
}

// A partial copy made here: created empty (SQLite writes into an empty file), locked until
// the copy is in place, and removed when the copy fails.
class PartialCopy {
  public:
    // Absent when the name is taken.
    static std::optional<PartialCopy> create(fs::path path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                return std::nullopt;
            }
            throw fileFailure("Could not create the backup file", errno);
        }
        PartialCopy copy(std::move(path), fd);
        // Locked before anyone else's sweep could take it: if a sweep removed the name
        // between the creation and the lock, the name is given up.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
            ::stat(copy.path_.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev) {
            copy.owned_ = false;
            return std::nullopt;
        }
        return copy;
    }

    PartialCopy(PartialCopy&& other) noexcept
        : path_(std::move(other.path_)),
          fd_(std::exchange(other.fd_, -1)),
          owned_(std::exchange(other.owned_, false)) {}
    PartialCopy& operator=(PartialCopy&&) = delete;
    ~PartialCopy() {
        if (owned_) {
            ::unlink(path_.c_str());
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    const fs::path& path() const { return path_; }
    // After the rename the file is no longer ours to remove.
    void release() { owned_ = false; }

  private:
    PartialCopy(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    fs::path path_;
    int fd_;
    bool owned_ = true;
};

std::string fileName(std::string_view base, int ordinal) {
    std::string name(base);
    if (ordinal > 1) {
        name += '-';
        name += text::fromInteger(ordinal);
    }
    name += kExtension;
    return name;
}

// The file's birth time where the file system keeps one, else its modification time.
std::optional<Backup> readBackup(const fs::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME | STATX_SIZE,
                &info) != 0) {
        return Backup{.url = path, .createdAt = kDistantPast, .byteSize = 0};
    }
    const auto& time = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
    Backup backup{.url = path, .createdAt = kDistantPast, .byteSize = 0};
    if ((info.stx_mask & (STATX_BTIME | STATX_MTIME)) != 0) {
        backup.createdAt = Date(static_cast<double>(time.tv_sec) +
                                static_cast<double>(time.tv_nsec) / 1'000'000'000.0);
    }
    if ((info.stx_mask & STATX_SIZE) != 0) {
        backup.byteSize = static_cast<std::int64_t>(
            std::min<std::uint64_t>(info.stx_size, static_cast<std::uint64_t>(INT64_MAX)));
    }
    return backup;
}

void verifyCopy(const fs::path& path) {
    const LexmoorError failed = LexmoorError::databaseUnavailable("Backup verification failed");
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size == 0) {
        throw failed;
    }
    try {
        const auto copy = SQLiteDatabase::openReadOnly(path.string());
        const auto result = copy->scalar("PRAGMA integrity_check;");
        copy->close();
        if (!result || result->kind() != SQLValue::Kind::text ||
            std::get<std::string>(result->storage()) != "ok") {
            throw failed;
        }
    } catch (const LexmoorError&) {
        throw failed;
    }
}

}  // namespace

BackupService::BackupService(std::shared_ptr<Database> database,
                             std::optional<std::filesystem::path> databaseURL,
                             std::filesystem::path backupsDirectory,
                             std::shared_ptr<const DateProviding> dateProvider)
    : database_(std::move(database)),
      databaseURL_(std::move(databaseURL)),
      backupsDirectory_(std::move(backupsDirectory)),
      dateProvider_(std::move(dateProvider)) {}

bool BackupService::isValidLabel(std::string_view label) {
    return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::string BackupService::stamp(Date date, const CalendarContext& calendar) {
    const auto parts = calendar.dateComponents(date);
    if (!parts) {
        throw LexmoorError::invalidData("The backup time cannot be placed in the calendar");
    }
    std::string text;
    appendPadded(text, parts->year, 4);
    appendPadded(text, parts->month, 2);
    appendPadded(text, parts->day, 2);
    text += '-';
    appendPadded(text, parts->hour, 2);
    appendPadded(text, parts->minute, 2);
    appendPadded(text, parts->second, 2);
    return text;
}

std::filesystem::path BackupService::createBackup(std::string_view label) {
    if (!isValidLabel(label)) {
        throw LexmoorError::invalidData(
            "A backup label may hold only lower-case letters, digits and hyphens");
    }
    std::error_code error;
    if (!databaseURL_ || !fs::is_regular_file(*databaseURL_, error)) {
        throw LexmoorError::databaseUnavailable("No on-disk database to back up");
    }
    std::lock_guard guard(backupMutex());
    fs::create_directories(backupsDirectory_, error);
    if (error) {
        throw fileFailure("Could not create the backups folder", error.value());
    }
    removeAbandonedPartials(backupsDirectory_);

    const std::string base = std::string(kFilePrefix) +
                             stamp(dateProvider_->now(), CalendarContext::current(1)) + "-" +
                             std::string(label);
    std::optional<PartialCopy> partial;
    int ordinal = 1;
    for (; ordinal <= kMaximumSameSecondCopies && !partial; ++ordinal) {
        const fs::path destination = backupsDirectory_ / fileName(base, ordinal);
        if (fs::exists(fs::symlink_status(destination, error))) {
            continue;
        }
        if (auto created =
                PartialCopy::create(destination.string() + std::string(kPartialSuffix))) {
            partial.emplace(std::move(*created));
        }
    }
    if (!partial) {
        throw LexmoorError::databaseUnavailable("No free name for the backup");
    }
    --ordinal;

    // Outside any transaction (SQLite refuses it inside one); the statement holds the
    // database's lock until the copy is written, so it is one consistent state.
    database_->execute("VACUUM INTO ?;", {SQLValue::text(partial->path().string())});
    if (!fileio::syncFile(partial->path())) {
        throw fileFailure("Could not write the backup to disk", errno);
    }
    verifyCopy(partial->path());

    // A name taken since it was chosen (by another process) moves the copy to the next one.
    fs::path destination;
    int renamed = EEXIST;
    for (; ordinal <= kMaximumSameSecondCopies && renamed == EEXIST; ++ordinal) {
        destination = backupsDirectory_ / fileName(base, ordinal);
        renamed = renameWithoutReplacing(partial->path(), destination);
    }
    if (renamed != 0) {
        throw fileFailure("Could not put the backup in place", renamed);
    }
    partial->release();
    fileio::syncDirectory(backupsDirectory_);
    Log::database().info("Created database backup at " + destination.filename().string());
    return destination;
}

std::vector<BackupService::Backup> BackupService::listBackups() const {
    std::vector<fs::path> paths;
    std::error_code error;
    for (fs::directory_iterator it(backupsDirectory_, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        if (it->path().extension() == kExtension && it->is_regular_file(kindError)) {
            paths.push_back(it->path());
        }
    }
    // The listing's own order is arbitrary; names make the order of equal dates fixed.
    std::sort(paths.begin(), paths.end());
    std::vector<Backup> backups;
    backups.reserve(paths.size());
    for (const fs::path& path : paths) {
        if (auto backup = readBackup(path)) {
            backups.push_back(std::move(*backup));
        }
    }
    std::stable_sort(backups.begin(), backups.end(),
                     [](const Backup& a, const Backup& b) { return a.createdAt > b.createdAt; });
    return backups;
}

void BackupService::pruneBackups(std::int64_t keeping) const {
    if (keeping < 0) {
        return;
    }
    const std::vector<Backup> backups = listBackups();
    for (std::size_t index = static_cast<std::size_t>(
             std::min<std::uint64_t>(static_cast<std::uint64_t>(keeping), backups.size()));
         index < backups.size(); ++index) {
        std::error_code ignored;
        fs::remove(backups[index].url, ignored);
    }
}

void BackupService::deleteBackup(const Backup& backup) const {
    const fs::path file = backup.url.lexically_normal();
    if (file.parent_path() != backupsDirectory_.lexically_normal() ||
        file.extension() != kExtension) {
        throw LexmoorError::invalidData("Not a file of the backups folder");
    }
    std::error_code error;
    if (!fs::remove(file, error)) {
        if (error) {
            throw fileFailure("Could not delete the backup", error.value());
        }
        throw LexmoorError::notFound("Backup not found");
    }
}

}  // namespace lexmoor
