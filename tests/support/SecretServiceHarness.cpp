#include "support/SecretServiceHarness.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/PlatformHarness.h"
#include "support/EndChild.h"

namespace lexmoor::testing {
namespace {

constexpr const char* kPassword = "quorvane-test-password";
constexpr auto kStartTimeout = std::chrono::seconds(20);

std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        const auto end = std::min(folders.find(':', begin), folders.size());
        const std::string candidate = folders.substr(begin, end - begin) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

struct NameWait {
    bool wantOwner;
    bool done = false;
};

// Waits, event-driven, until `name` on the bus at `address` has an owner (or, when
// `wantOwner` is false, has none).
bool waitForName(const std::string& address, const char* name, bool wantOwner) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    NameWait wait{wantOwner};
    bool timedOut = false;
    if (connection != nullptr) {
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        const guint watch = g_bus_watch_name_on_connection(
            connection, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
                auto* wait = static_cast<NameWait*>(data);
                wait->done = wait->done || wait->wantOwner;
            },
            [](GDBusConnection*, const gchar*, gpointer data) {
                auto* wait = static_cast<NameWait*>(data);
                wait->done = wait->done || !wait->wantOwner;
            },
            &wait, nullptr);
        GSource* timeout = g_timeout_source_new_seconds(
            static_cast<guint>(std::chrono::seconds(kStartTimeout).count()));
        g_source_set_callback(
            timeout,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut, nullptr);
        g_source_attach(timeout, context);
        while (!wait.done && !timedOut) {
            g_main_context_iteration(context, TRUE);
        }
        g_source_destroy(timeout);
        g_source_unref(timeout);
        g_bus_unwatch_name(watch);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    } else {
        g_error_free(error);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return wait.done;
}

}  // namespace

SecretServiceHarness::SecretServiceHarness() {
    std::string reason;
    busAddress_ = PlatformHarness::instance().sessionBus(reason);
    if (!busAddress_) {
        ADD_FAILURE() << "no private session bus: " << reason;
        return;
    }
    for (const char* sub : {"run", "data", "config", "cache"}) {
        std::filesystem::create_directories(folder_ / sub);
    }
    std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
    // Before the first libsecret call of this process, and for programs it starts.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_->c_str(), 1);
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
}

SecretServiceHarness::~SecretServiceHarness() {
    stopDaemon();
}

bool SecretServiceHarness::startDaemon(bool unlock) {
    if (!busAddress_) {
        return false;
    }
    const auto program = findProgram("gnome-keyring-daemon");
    if (!program) {
        ADD_FAILURE() << "gnome-keyring-daemon is not installed (tools/install-deps.sh)";
        return false;
    }
    std::vector<std::string> arguments{*program, "--foreground", "--components=secrets"};
    if (unlock) {
        arguments.emplace_back("--unlock");
    }
    std::vector<std::string> environment;
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "DBUS_SESSION_BUS_ADDRESS", "PATH"}) {
        if (const char* value = std::getenv(name)) {
            environment.push_back(std::string(name) + "=" + value);
        }
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(input[0], STDIN_FILENO);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(input[0]);
    if (devNull >= 0) {
        ::close(devNull);
    }
    if (pid < 0) {
        ::close(input[1]);
        ADD_FAILURE() << "could not start gnome-keyring-daemon";
        return false;
    }
    daemon_ = pid;
    if (unlock) {
        // The password on standard input, ended by closing it.
        [[maybe_unused]] const auto written = ::write(input[1], kPassword, strlen(kPassword));
    }
    ::close(input[1]);
    if (!waitForName(*busAddress_, "org.freedesktop.secrets", true)) {
        ADD_FAILURE() << "gnome-keyring-daemon did not start serving secrets";
        stopDaemon();
        return false;
    }
    return true;
}

void SecretServiceHarness::stopDaemon() {
    if (daemon_ > 0) {
        endChild(daemon_);
        daemon_ = -1;
        // The bus lets go of the name a moment after the process is gone.
        if (busAddress_ && !waitForName(*busAddress_, "org.freedesktop.secrets", false)) {
            ADD_FAILURE() << "the ended daemon still owns org.freedesktop.secrets";
        }
    }
}

bool SecretServiceHarness::anyFileHolds(const std::string& bytes) const {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_.path(), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        if (it->is_regular_file(error) && readFile(it->path()).find(bytes) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string SecretServiceHarness::lookupWithSecretTool(const std::string& service,
                                                       const std::string& key) {
    std::string command = "secret-tool lookup service ";
    command.append(service).append(" account ").append(key).append(" 2>/dev/null");
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "secret-tool could not be run";
        return {};
    }
    std::string output;
    char buffer[256];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    // 127: the shell found no secret-tool (tools/install-deps.sh installs it).
    EXPECT_NE(WEXITSTATUS(status), 127) << "secret-tool is not installed";
    return output;
}

}  // namespace lexmoor::testing
