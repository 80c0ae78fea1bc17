#pragma once

// Runs the quorvane executable as a process, each test in its own home, and watches the
// desktop display it draws on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlatformHarness.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// One run of the executable with its own output files; waits on a pidfd, never by sleeping.
class QuorvaneProcess {
  public:
    QuorvaneProcess(const std::map<std::string, std::string>& environment,
                    const std::vector<std::string>& arguments, const fs::path& outputs)
        : out_(outputs.string() + ".out"), err_(outputs.string() + ".err") {
        std::vector<std::string> argv{QUORVANE_EXECUTABLE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> envp;
        for (const auto& [name, value] : environment) {
            envp.push_back(name + "=" + value);
        }
        std::vector<char*> argvPointers;
        for (std::string& argument : argv) {
            argvPointers.push_back(argument.data());
        }
        argvPointers.push_back(nullptr);
        std::vector<char*> envPointers;
        for (std::string& entry : envp) {
            envPointers.push_back(entry.data());
        }
        envPointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(),
                    envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ~QuorvaneProcess() {
        if (!status_) {
            ::kill(pid_, SIGKILL);
            waitForExit(20s);
        }
        if (pidfd_ >= 0) {
            ::close(pidfd_);
        }
    }

    // The exit status, or absent when it still runs after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        if (status_) {
            return status_;
        }
        pollfd wanted{pidfd_, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(timeout.count())) != 1) {
            return std::nullopt;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    void signal(int number) const { ::kill(pid_, number); }
    pid_t pid() const { return pid_; }
    // Readable once the process has ended.
    int exitDescriptor() const { return pidfd_; }
    std::string output() const { return contentsOf(out_); }
    std::string errors() const { return contentsOf(err_); }
    // Waits until the process has logged `text`, checking again whenever its log grows.
    bool waitForLogged(std::string_view text, std::chrono::milliseconds timeout) const {
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 || ::inotify_add_watch(watch, err_.c_str(), IN_MODIFY) < 0) {
            if (watch >= 0) {
                ::close(watch);
            }
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool logged = false;
        while (!(logged = errors().find(text) != std::string::npos)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{.fd = watch, .events = POLLIN, .revents = 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        ::close(watch);
        return logged;
    }

  private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

// Whichever of the two ends first within `timeout`, reaped; null when both still run.
inline QuorvaneProcess* firstToExit(QuorvaneProcess& one, QuorvaneProcess& other,
                                    std::chrono::milliseconds timeout) {
    pollfd both[2] = {{one.exitDescriptor(), POLLIN, 0}, {other.exitDescriptor(), POLLIN, 0}};
    if (::poll(both, 2, static_cast<int>(timeout.count())) <= 0) {
        return nullptr;
    }
    QuorvaneProcess& ended = (both[0].revents & POLLIN) != 0 ? one : other;
    ended.waitForExit(0ms);
    return &ended;
}

// Every launch gets its own HOME, runtime and XDG folders, so parallel tests and a running
// Quorvane never meet. Launches with a display run on the harness's desktop display (openbox,
// 1600 x 1000) and its private buses.
class EntryTest : public ::testing::Test {
  protected:
    EntryTest() {
        fs::create_directories(home / "run" / "quorvane");
        ::chmod((home / "run").c_str(), 0700);
        ::chmod((home / "run" / "quorvane").c_str(), 0700);
    }

    fs::path instanceSocket() const { return home / "run" / "quorvane" / "instance.sock"; }

    // Waits until the primary serves other launches: its socket appears in the runtime folder
    // (a new one, when `replaced` names the inode of one a killed primary left). A launch
    // before that would find no primary and become one itself, or find nobody listening.
    bool waitForPrimary(std::chrono::milliseconds timeout, std::optional<ino_t> replaced = {}) {
        const fs::path folder = instanceSocket().parent_path();
        // A new socket may get the unlinked one's inode number again, so a same-numbered one
        // counts once it accepts a connection (a killed primary's refuses).
        const auto accepts = [&] {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = instanceSocket().string();
            std::memcpy(address.sun_path, path.c_str(),
                        std::min(path.size() + 1, sizeof address.sun_path - 1));
            const bool connected =
                client >= 0 &&
                ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (client >= 0) {
                ::close(client);
            }
            return connected;
        };
        const auto serving = [&] {
            struct stat info {};
            return ::lstat(instanceSocket().c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
                   (!replaced || info.st_ino != *replaced || accepts());
        };
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!serving()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{.fd = watch, .events = POLLIN, .revents = 0};
            if (left.count() <= 0) {
                break;
            }
            // In slices: a reused socket starts listening after its file appears, which no
            // folder event reports.
            ::poll(&entry, 1, static_cast<int>(std::min<long>(left.count(), 100)));
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        ::close(watch);
        return serving();
    }

    // Waits until `file` exists, checking again whenever its folder gains an entry.
    static bool waitForFile(const fs::path& file, std::chrono::milliseconds timeout) {
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0 ||
            ::inotify_add_watch(watch, file.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!fs::exists(file)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{.fd = watch, .events = POLLIN, .revents = 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        ::close(watch);
        return fs::exists(file);
    }

    std::map<std::string, std::string> environment(bool withDisplay) {
        std::map<std::string, std::string> values{
            {"PATH", "/usr/bin:/bin"},
            {"HOME", home.path().string()},
            {"XDG_RUNTIME_DIR", (home / "run").string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
        };
        if (withDisplay) {
            std::string displayReason;
            std::string busReason;
            auto& harness = PlatformHarness::instance();
            const auto display = harness.desktopDisplay(displayReason);
            const auto session = harness.sessionBus(busReason);
            const auto system = harness.systemBus(busReason);
            EXPECT_TRUE(display) << displayReason;
            EXPECT_TRUE(session && system) << busReason;
            values["DISPLAY"] = display.value_or(":0");
            values["DBUS_SESSION_BUS_ADDRESS"] = session.value_or("");
            values["DBUS_SYSTEM_BUS_ADDRESS"] = system.value_or("");
        }
        return values;
    }

    fs::path accountDatabase(const std::string& folder) const {
        return home / "data" / "Quorvane" / "Accounts" / folder / "Quorvane.sqlite";
    }

    std::unique_ptr<QuorvaneProcess> launch(bool withDisplay, std::vector<std::string> arguments,
                                            const std::string& name,
                                            const std::map<std::string, std::string>& extra = {}) {
        auto values = environment(withDisplay);
        for (const auto& [key, value] : extra) {
            values[key] = value;
        }
        return std::make_unique<QuorvaneProcess>(values, arguments, home / name);
    }

    TemporaryFolder home;
};

}  // namespace lexmoor::testing
