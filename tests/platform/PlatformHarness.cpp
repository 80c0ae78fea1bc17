#include "platform/PlatformHarness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/EndChild.h"
#include "tracking/linux/XcbSupport.h"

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

// Whether the window manager answers a _NET_REQUEST_FRAME_EXTENTS for a window never mapped
// before `deadline`. Openbox sets _NET_SUPPORTING_WM_CHECK before its start-up ends and drops
// what clients ask until then (a window mapped meanwhile is never managed), and it ends the
// start-up by focusing a window of its own: so the request is asked again until answered, and
// an answer means later windows are managed and keep the focus they are given.
bool answersRequests(xcb_connection_t* connection, xcb_window_t root,
                     std::chrono::steady_clock::time_point deadline) {
    const xcb_atom_t request = xcb::internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = xcb::internAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    const auto answered = [&] {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        const bool found = reply != nullptr && xcb_get_property_value_length(reply) == 16;
        std::free(reply);
        return found;
    };
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline &&
           xcb_connection_has_error(connection) == 0) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = request;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        // A running manager answers at once; one still starting has dropped the request, so it
        // is asked again after a while.
        pollfd entry{.fd = xcb_get_file_descriptor(connection), .events = POLLIN, .revents = 0};
        ::poll(&entry, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
        ready = answered();
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return ready;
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
    const auto& server = startOnce(xvfb_, "Xvfb", Kind::xServer);
    reason = server.failure;
    return server.address;
}

std::optional<std::string> PlatformHarness::desktopDisplay(std::string& reason) {
    const std::string screen =
        std::to_string(kDesktopWidth) + "x" + std::to_string(kDesktopHeight) + "x24";
    const auto& server = startOnce(desktopXvfb_, "Xvfb", Kind::xServer, screen);
    if (!server.address) {
        reason = server.failure;
        return std::nullopt;
    }
    if (!windowManager_.tried) {
        startWindowManager(windowManager_, *server.address);
    }
    if (!windowManager_.address) {
        reason = windowManager_.failure;
        return std::nullopt;
    }
    return server.address;
}

std::optional<std::string> PlatformHarness::laptopDisplay(std::string& reason) {
    const std::string screen =
        std::to_string(kLaptopWidth) + "x" + std::to_string(kLaptopHeight) + "x24";
    const auto& server = startOnce(laptopXvfb_, "Xvfb", Kind::xServer, screen);
    if (!server.address) {
        reason = server.failure;
        return std::nullopt;
    }
    if (!laptopWindowManager_.tried) {
        startWindowManager(laptopWindowManager_, *server.address);
    }
    if (!laptopWindowManager_.address) {
        reason = laptopWindowManager_.failure;
        return std::nullopt;
    }
    return server.address;
}

// Starts openbox on `display` and waits until it manages the screen: a window manager sets
// _NET_SUPPORTING_WM_CHECK on the root once it has taken over, and answers requests once its
// start-up has ended.
void PlatformHarness::startWindowManager(Server& server, const std::string& display) {
    server.tried = true;
    const auto executable = findProgram("openbox");
    if (!executable) {
        server.failure = "openbox not found on PATH (tools/install-deps.sh installs it)";
        return;
    }
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        server.failure = "cannot reach the desktop display";
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t check = xcb::internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto managed = [&] {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool found = reply != nullptr && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        return found;
    };

    std::vector<std::string> environment{"DISPLAY=" + display};
    for (const char* name : {"PATH", "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
        if (const char* value = std::getenv(name)) {
            environment.push_back(std::string(name) + "=" + value);
        }
    }
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = executable->string();
    std::string noStartup = "--sm-disable";
    char* argv[] = {program.data(), noStartup.data(), nullptr};
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    if (devNull >= 0) {
        ::close(devNull);
    }
    if (pid < 0) {
        xcb_disconnect(connection);
        server.failure = "could not start openbox";
        return;
    }
    server.pid = pid;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    xcb_flush(connection);
    while (!managed()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection) != 0) {
            break;
        }
        pollfd entry{.fd = xcb_get_file_descriptor(connection), .events = POLLIN, .revents = 0};
        ::poll(&entry, 1, static_cast<int>(left.count()));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
    }
    const bool ready = managed() && answersRequests(connection, root, deadline);
    xcb_disconnect(connection);
    if (!ready) {
        server.failure = "openbox did not take over the desktop display";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        server.pid = -1;
        return;
    }
    server.address = display;
}

std::optional<std::string> PlatformHarness::systemBus(std::string& reason) {
    const auto& server = startOnce(systemBus_, "dbus-daemon", Kind::bus);
    reason = server.failure;
    return server.address;
}

std::optional<std::string> PlatformHarness::sessionBus(std::string& reason) {
    const auto& server = startOnce(sessionBus_, "dbus-daemon", Kind::bus);
    reason = server.failure;
    return server.address;
}

PlatformHarness::Server& PlatformHarness::startOnce(Server& server, const char* program, Kind kind,
                                                    const std::string& screen) {
    const bool isXServer = kind == Kind::xServer;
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
                                           "-screen", "0", screen});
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
    // The window manager before the server it manages.
    for (Server* server : {&windowManager_, &laptopWindowManager_, &desktopXvfb_, &laptopXvfb_,
                           &xvfb_, &systemBus_, &sessionBus_}) {
        if (server->pid > 0) {
            endChild(server->pid);
            server->pid = -1;
        }
        server->address.reset();
    }
    std::error_code ignored;
    std::filesystem::remove(busConfigPath(), ignored);
}

}  // namespace lexmoor::testing
