#include "store/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace lexmoor::fileio {
namespace fs = std::filesystem;
namespace {

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// mkostemp's six characters after the writer's infix.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Exactly "<base>.tmp-" and six letters or digits: the name writeFileAtomically gives.
bool isTemporaryName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + kTemporaryInfix.size() + kTemporarySuffixLength ||
        !name.starts_with(base) ||
        name.substr(base.size(), kTemporaryInfix.size()) != kTemporaryInfix) {
        return false;
    }
    const std::string_view suffix = name.substr(base.size() + kTemporaryInfix.size());
    return std::all_of(suffix.begin(), suffix.end(), isAsciiLetterOrDigit);
}

// Makes the temporary and takes its lock, which is held until the rename: the lock tells a
// live writer's temporary (in this process or another) from one a killed writer left.
int createLockedTemporary(const fs::path& file, std::string& path) {
    const std::string pattern =
        (file.parent_path() / (file.filename().native() + std::string(kTemporaryInfix) + "XXXXXX"))
            .native();
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = pattern;
        const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
        if (descriptor < 0) {
            return -1;
        }
        struct stat status {};
        int locked = -1;
        do {
            locked = ::flock(descriptor, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // A file system without locks: written unguarded, and its clean-up removes nothing.
        if (locked != 0) {
            return descriptor;
        }
        // Another writer's clean-up may have taken it for stale between its making and the
        // lock; then it is gone and a new one is made.
        if (::fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
            return descriptor;
        }
        ::close(descriptor);
    }
    return -1;
}

bool syncPath(const fs::path& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}  // namespace

ReadOutcome readWholeFile(const fs::path& file, std::string& contents) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::missing : ReadOutcome::failed;
    }
    std::vector<char> buffer(64 * 1024);
    ReadOutcome outcome = ReadOutcome::read;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            outcome = ReadOutcome::failed;
            break;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return outcome;
}

std::size_t removeStaleTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string base = file.filename().native();
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& candidate = it->path();
        if (!isTemporaryName(candidate.filename().native(), base) || !it->is_regular_file(error) ||
            it->is_symlink(error)) {
            continue;
        }
        const int descriptor =
            ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0) {
            continue;
        }
        // Locked means a writer is still at work on it.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::unlink(candidate.c_str()) == 0) {
            ++removed;
        }
        ::close(descriptor);
    }
    return removed;
}

bool writeFileAtomically(const fs::path& file, std::string_view contents,
                         const std::function<void(const fs::path&)>& beforeReplace) {
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
    }
    // What a writer killed before its rename left behind would otherwise stay for ever.
    removeStaleTemporaries(file);
    std::string path;
    const int descriptor = createLockedTemporary(file, path);
    if (descriptor < 0) {
        return false;
    }
    const fs::path temporary = path;
    bool written = writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
    if (written && beforeReplace) {
        try {
            beforeReplace(temporary);
        } catch (...) {
            written = false;
        }
    }
    if (written) {
        fs::rename(temporary, file, error);
        written = !error;
    }
    if (!written) {
        fs::remove(temporary, error);
    }
    // The contents are already synced; closing releases the lock.
    ::close(descriptor);
    if (!written) {
        return false;
    }
    syncDirectory(folder.empty() ? fs::path(".") : folder);
    return true;
}

bool syncFile(const fs::path& file) {
    return syncPath(file, O_RDONLY);
}

bool syncDirectory(const fs::path& directory) {
    return syncPath(directory, O_RDONLY | O_DIRECTORY);
}

}  // namespace lexmoor::fileio
