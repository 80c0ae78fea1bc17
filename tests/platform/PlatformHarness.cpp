#include "platform/PlatformHarness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lexmoor::testing {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(30);

// Searches PATH alone, so that a program hidden from it counts as missing.
std::optional<std::filesystem::path> findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        const auto end = std::min(folders.find(':', begin), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(begin, end - begin)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

std::filesystem::path busConfigPath() {
    return std::filesystem::temp_directory_path() /
           ("quorvane-test-bus-" + std::to_string(::getpid()) + ".conf");
}

// A bus that lets every test connection own any name and talk to any other.
std::filesystem::path writeBusConfig() {
    const auto path = busConfigPath();
    std::ofstream(path) << R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    return path;
}

// Reads the line a starting server writes to the pipe once it is ready.
std::optional<std::string> readReadyLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;  // the server exited
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    line.resize(line.find('\n'));
    return line;
}

class HarnessEnvironment final : public ::testing::Environment {
  public:
    void TearDown() override { PlatformHarness::instance().stopAll(); }
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);

}  // namespace

PlatformHarness& PlatformHarness::instance() {
    static PlatformHarness harness;
    return harness;
}

std::optional<std::string> PlatformHarness::display(std::string& reason) {
    const auto& server = startOnce(xvfb_, "Xvfb", true);
    reason = server.failure;
    return server.address;
}

std::optional<std::string> PlatformHarness::systemBus(std::string& reason) {
    const auto& server = startOnce(systemBus_, "dbus-daemon", false);
    reason = server.failure;
    return server.address;
}

std::optional<std::string> PlatformHarness::sessionBus(std::string& reason) {
    const auto& server = startOnce(sessionBus_, "dbus-daemon", false);
    reason = server.failure;
    return server.address;
}

PlatformHarness::Server& PlatformHarness::startOnce(Server& server, const char* program,
                                                    bool isXServer) {
    if (server.tried) {
        return server;
    }
    server.tried = true;
    const auto executable = findProgram(program);
    if (!executable) {
        server.failure =
            std::string(program) + " not found on PATH (tools/install-deps.sh installs it)";
        return server;
    }
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        server.failure = std::string("no pipe to start ") + program;
        return server;
    }
    const std::string readyFd = std::to_string(ready[1]);
    std::vector<std::string> arguments{executable->string()};
    if (isXServer) {
        arguments.insert(arguments.end(), {"-displayfd", readyFd, "-nolisten", "tcp", "-noreset",
                                           "-screen", "0", "640x480x24"});
    } else {
        static const auto config = writeBusConfig();
        arguments.insert(arguments.end(), {"--config-file=" + config.string(), "--nofork",
                                           "--nopidfile", "--print-address=" + readyFd});
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::fcntl(ready[1], F_SETFD, 0);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    if (devNull >= 0) {
        ::close(devNull);
    }
    if (pid < 0) {
        ::close(ready[0]);
        server.failure = std::string("could not start ") + program;
        return server;
    }
    server.pid = pid;
    const auto line = readReadyLine(ready[0]);
    ::close(ready[0]);
    if (!line || line->empty()) {
        server.failure = std::string(program) + " did not start";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        server.pid = -1;
        return server;
    }
    server.address = isXServer ? ":" + *line : *line;
    return server;
}

void PlatformHarness::stopAll() {
    for (Server* server : {&xvfb_, &systemBus_, &sessionBus_}) {
        if (server->pid > 0) {
            ::kill(server->pid, SIGTERM);
            ::waitpid(server->pid, nullptr, 0);
            server->pid = -1;
        }
        server->address.reset();
    }
    std::error_code ignored;
    std::filesystem::remove(busConfigPath(), ignored);
}

}  // namespace lexmoor::testing
