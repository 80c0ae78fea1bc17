#include "store/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

bool writeFileAtomically(const fs::path& file, std::string_view contents,
                         const std::function<void(const fs::path&)>& beforeReplace) {
    const fs::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
    }
    std::string pattern = (folder / (file.filename().native() + ".tmp-XXXXXX")).native();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const fs::path temporary = pattern;
    bool written = writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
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
