#include "model/EndingThreads.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lexmoor {

namespace {

constexpr std::chrono::milliseconds kEndingThreadsLimit{2000};

std::string readKernelThreadName(int taskFolder, const char* tid) {
    const std::string path = std::string(tid) + "/comm";
    const int fd = ::openat(taskFolder, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};  // gone meanwhile
    }
    char buffer[64];
    const ssize_t size = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    std::string name(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

bool anyThreadNamed(const std::vector<std::string>& threads,
                    std::span<const std::string_view> names) {
    return std::any_of(threads.begin(), threads.end(), [names](const std::string& thread) {
        return std::find(names.begin(), names.end(), thread) != names.end();
    });
}

void waitForEndingThreadsNow() {
    // Idle now, they would otherwise end on their own at any moment.
    g_thread_pool_stop_unused_threads();
    if (waitForThreadsToEnd(kDetachedThreadNames, kEndingThreadsLimit)) {
        return;
    }
    std::string line = "threads still running at exit:";
    for (const std::string& name : otherThreadNames()) {
        line += " \"" + name + "\"";
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::vector<std::string> otherThreadNames() {
    std::vector<std::string> names;
    const int taskFolder = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (taskFolder < 0) {
        return names;
    }
    DIR* folder = ::fdopendir(taskFolder);
    if (folder == nullptr) {
        ::close(taskFolder);
        return names;
    }
    const std::string self = std::to_string(::syscall(SYS_gettid));
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.' || self == entry->d_name) {
            continue;
        }
        names.push_back(readKernelThreadName(taskFolder, entry->d_name));
    }
    ::closedir(folder);
    return names;
}

bool waitForThreadsToEnd(std::span<const std::string_view> names, std::chrono::milliseconds limit) {
    // A thread that has left its run() is gone within microseconds, unless the machine is busy;
    // the kernel offers no portable way to be woken by a detached thread's end, so the list is
    // read again after short pauses.
    constexpr long kPauseNanoseconds = 1'000'000;
    const long pauses = static_cast<long>(limit.count()) * 1'000'000 / kPauseNanoseconds;
    for (long pause = 0;; ++pause) {
        if (!anyThreadNamed(otherThreadNames(), names)) {
            return true;
        }
        if (pause >= pauses) {
            return false;
        }
        const timespec interval{0, kPauseNanoseconds};
        ::nanosleep(&interval, nullptr);
    }
}

void waitForDetachedThreadsAtExit() {
    // Handlers run in the reverse order of their registration: this one, registered before any
    // library made its threads, runs after the static destructors that end them, and the
    // sanitizers' check, registered before main, runs after it.
    std::atexit(waitForEndingThreadsNow);
}

}  // namespace lexmoor
