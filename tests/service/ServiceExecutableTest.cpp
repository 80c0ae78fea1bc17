#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "service-client/WireReader.h"
#include "service/Service.h"
#include "store/SQLiteDatabase.h"
#include "support/StandInClient.h"
#include "support/TemporaryFolder.h"

extern char** environ;

namespace lexmoor {
namespace {

// quorvane-service as a process, its standard error read through a pipe.
class ServiceProcess {
  public:
    explicit ServiceProcess(std::vector<std::string> arguments) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::string executable = QUORVANE_SERVICE_EXECUTABLE;
        std::vector<char*> argv{executable.data()};
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        errors_ = pipeEnds[0];
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(errors_);
    }

    // Standard error up to the end of the first line holding `text`, or all of it once the
    // process closes it; each read waits at most 20 seconds.
    std::string readErrorsUntil(const std::string& text) {
        const auto lineComplete = [&] {
            const std::size_t found = output_.find(text);
            return found != std::string::npos &&
                   output_.find('\n', found + text.size()) != std::string::npos;
        };
        while (!lineComplete() && readMore()) {
        }
        return output_;
    }
    // All of standard error, once the process closes it.
    std::string readAllErrors() {
        while (readMore()) {
        }
        return output_;
    }
    void terminate() { ::kill(pid_, SIGTERM); }
    // The exit status, or -1 when it did not exit normally.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    // False once the process has closed standard error, or after 20 seconds without output.
    bool readMore() {
        pollfd descriptor{errors_, POLLIN, 0};
        if (::poll(&descriptor, 1, 20000) <= 0) {
            ADD_FAILURE() << "no output from quorvane-service";
            return false;
        }
        char buffer[512];
        const ssize_t count = ::read(errors_, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    std::string output_;
};

struct Latest {
    std::string version;
    std::string downloadURL;
    std::optional<std::string> notes;
    static Latest decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("version"),
                reader.required<std::string>("downloadUrl"), reader.optional<std::string>("notes")};
    }
};

// The address the process says it listens on; empty (with a failure) when it says none.
std::string addressOf(ServiceProcess& process) {
    const std::string errors = process.readErrorsUntil("listening on ");
    const std::size_t start = errors.find("http://127.0.0.1:");
    const std::size_t end = errors.find('\n', start);
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no address in: " << errors;
        return {};
    }
    return errors.substr(start, end - start);
}

TEST(ServiceExecutable, RefusesToListenBeyondTheLoopbackAddress) {
    for (const char* listen : {"0.0.0.0:8787", "192.168.1.4:8787", "[::]:8787", "8787"}) {
        SCOPED_TRACE(listen);
        ServiceProcess process({"--listen", listen});
        const std::string errors = process.readErrorsUntil("usage:");
        EXPECT_NE(process.wait(), 0);
        EXPECT_NE(errors.find("--listen"), std::string::npos) << errors;
    }
}

TEST(ServiceExecutable, AnswersOnLoopbackAndStopsCleanlyOnSIGTERM) {
    testing::TemporaryFolder folder;
    const std::string database = folder.file("service.sqlite");
    ServiceProcess process({"--listen", "127.0.0.1:0", "--db", database, "--latest-version", "4.2",
                            "--latest-download-url", "/downloads/q.tar.gz", "--latest-notes",
                            "Quieter sprints."});
    const std::string base = addressOf(process);
    ASSERT_FALSE(base.empty());

    APIClient client(PlatformConfiguration{base, "1.0"}, std::make_shared<CurlTransport>());
    const Latest latest = client.get<Latest>("/v1/app/latest");
    EXPECT_EQ(latest.version, "4.2");
    EXPECT_EQ(latest.downloadURL, "/downloads/q.tar.gz");
    EXPECT_EQ(latest.notes, "Quieter sprints.");
    client.perform("POST", "/v1/auth/device/start", json::Value::object());

    process.terminate();
    EXPECT_EQ(process.wait(), 0);
    SQLiteDatabase reopened(database);
    EXPECT_EQ(reopened.scalar("PRAGMA integrity_check;")->stringValue(), "ok");
    EXPECT_EQ(reopened.scalar("SELECT COUNT(*) FROM device_authorizations;")->intValue(), 1);
}

// Started without a version (as the run command starts it), the stand-in names the one built
// beside it: the app signed in to it is up to date instead of being offered a download the
// stand-in does not have.
TEST(ServiceExecutable, WithoutAVersionNamesTheBuildsOwn) {
    testing::TemporaryFolder folder;
    ServiceProcess process({"--listen", "127.0.0.1:0", "--db", folder.file("service.sqlite")});
    const std::string base = addressOf(process);
    ASSERT_FALSE(base.empty());
    APIClient client(PlatformConfiguration{base, build::kShortVersion},
                     std::make_shared<CurlTransport>());
    EXPECT_EQ(client.get<Latest>("/v1/app/latest").version, build::kShortVersion);
    process.terminate();
    EXPECT_EQ(process.wait(), 0);
}

// Every name opened or made in a folder from the watch's start on, the folder's own as "": shows
// that a process did not so much as open a file, which no size or time of the file would show.
class FolderWatch {
  public:
    explicit FolderWatch(const std::filesystem::path& folder)
        : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(descriptor_, 0);
        EXPECT_GE(::inotify_add_watch(descriptor_, folder.c_str(), IN_OPEN | IN_CREATE), 0);
    }
    ~FolderWatch() { ::close(descriptor_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The names so far. The event is queued as the file is opened: a process that has exited
    // has all of its own here.
    std::vector<std::string> touched() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(descriptor_, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                names.emplace_back(event->len > 0 ? event->name : "");
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

  private:
    int descriptor_ = -1;
};

// A second service on a port in use would, with port reuse, share the connections with the
// first: a device code made at one would be polled at the other. It stops at once instead, and
// before it opens its database: the first one's file (both use the same one by default) is not
// opened under the running service, a new path is not created. Every request still reaches the
// first one's database.
TEST(ServiceExecutable, ASecondServiceOnAPortInUseStopsAndTheFirstKeepsServing) {
    testing::TemporaryFolder folder;
    const std::string first = folder.file("first.sqlite");
    ServiceProcess serving({"--listen", "127.0.0.1:0", "--db", first});
    const std::string base = addressOf(serving);
    ASSERT_FALSE(base.empty());
    const std::string address = base.substr(std::string("http://").size());

    for (const std::string& database : {folder.file("second.sqlite"), first}) {
        SCOPED_TRACE(database);
        const bool existed = std::filesystem::exists(database);
        FolderWatch watch(folder.path());
        ServiceProcess second({"--listen", address, "--db", database});
        // Its first line: the refusal, or (the fault) that it listens too.
        if (second.readErrorsUntil("quorvane-service: ").find("listening on") !=
            std::string::npos) {
            ADD_FAILURE() << "a second service listens on " << address;
            second.terminate();
        }
        EXPECT_EQ(second.wait(), 1);
        EXPECT_EQ(second.readAllErrors(), "quorvane-service: Cannot listen on " + address +
                                              ": the address is in use by another program.\n");
        EXPECT_EQ(watch.touched(), std::vector<std::string>{});
        EXPECT_EQ(std::filesystem::exists(database), existed);
    }

    APIClient client(PlatformConfiguration{base, "1.0"}, std::make_shared<CurlTransport>());
    constexpr int kRequests = 8;
    for (int request = 0; request < kRequests; ++request) {
        client.perform("POST", "/v1/auth/device/start", json::Value::object());
    }
    serving.terminate();
    EXPECT_EQ(serving.wait(), 0);
    SQLiteDatabase reopened(first);
    EXPECT_EQ(reopened.scalar("SELECT COUNT(*) FROM device_authorizations;")->intValue(),
              kRequests);
}

// A listener dropped before it is served (the executable's, when its database cannot be
// opened) gives its port back; the library alone would keep it until the process ends.
TEST(ServiceListener, HoldsItsPortUntilDroppedUnserved) {
    int port = 0;
    {
        const service::Service::Listener listener("127.0.0.1", 0);
        port = listener.port();
        EXPECT_THROW(service::Service::Listener("127.0.0.1", port), LexmoorError);
    }
    EXPECT_NO_THROW(service::Service::Listener("127.0.0.1", port));
}

}  // namespace
}  // namespace lexmoor
