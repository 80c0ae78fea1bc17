// quorvane-service: the stand-in service on this machine, for signing in locally and for
// trying the community screens without the real service.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "model/ProcessSignals.h"
#include "service/Service.h"
#include "store/SQLiteDatabase.h"

namespace {

using lexmoor::service::Service;

constexpr std::string_view kUsage =
    "usage: quorvane-service [--listen 127.0.0.1:8787] [--db PATH] [--latest-version VERSION]\n"
    "                        [--latest-download-url URL] [--latest-notes TEXT]\n";

struct Arguments {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::optional<std::string> database;
    std::string latestVersion = lexmoor::service::ServiceConfiguration{}.latestVersion;
    std::optional<std::string> latestDownloadURL;
    std::string latestNotes;
};

struct UsageError {
    std::string message;
};

// "host:port", "[::1]:port".
void parseListen(std::string_view text, Arguments& arguments) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        throw UsageError{"--listen wants host:port"};
    }
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const auto port = lexmoor::text::toInteger(text.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535) {
        throw UsageError{"--listen wants a port from 0 to 65535"};
    }
    if (!lexmoor::service::isLoopbackHost(host)) {
        throw UsageError{
            "--listen takes a loopback address only (127.0.0.1, ::1 or localhost):"
            " the service keeps no passwords and must not be reachable from"
            " other machines"};
    }
    arguments.host = std::string(host);
    arguments.port = static_cast<int>(*port);
}

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string_view flag = argv[index];
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (index + 1 >= argc) {
            throw UsageError{std::string(flag) + " wants a value"};
        }
        const std::string_view value = argv[++index];
        if (flag == "--listen") {
            parseListen(value, arguments);
        } else if (flag == "--db") {
            arguments.database = std::string(value);
        } else if (flag == "--latest-version") {
            if (value.empty()) {
                throw UsageError{"--latest-version wants a version"};
            }
            arguments.latestVersion = std::string(value);
        } else if (flag == "--latest-download-url") {
            // Taken as given, even blank or with another scheme: trying how the application
            // treats such an address is what this flag is for.
            arguments.latestDownloadURL = std::string(value);
        } else if (flag == "--latest-notes") {
            arguments.latestNotes = std::string(value);
        } else {
            throw UsageError{"unknown option " + std::string(flag)};
        }
    }
    return arguments;
}

// $XDG_DATA_HOME/quorvane-service/service.sqlite, $XDG_DATA_HOME defaulting to
// ~/.local/share; the folder is made, readable by its owner only.
std::string defaultDatabasePath() {
    std::filesystem::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            throw UsageError{"neither XDG_DATA_HOME nor HOME is set: give --db"};
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    const std::filesystem::path folder = base / "quorvane-service";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return (folder / "service.sqlite").string();
}

}  // namespace

int main(int argc, char** argv) {
    lexmoor::ignoreBrokenPipeSignals();

    Arguments arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "quorvane-service: " << error.message << "\n" << kUsage;
        return 2;
    }

    // SIGTERM and SIGINT are taken by sigwait below, never delivered: blocked here, before any
    // thread exists, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Bound before the database is opened: a second service on a port in use (by default both
    // would use the same database) stops without opening, let alone migrating, the running
    // one's database.
    std::optional<Service::Listener> listener;
    try {
        listener.emplace(arguments.host, arguments.port);
    } catch (const lexmoor::LexmoorError& error) {
        std::cerr << ("quorvane-service: " + error.message() + "\n");
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "quorvane-service: " << error.what() << "\n";
        return 1;
    }

    try {
        const std::string path = arguments.database ? *arguments.database : defaultDatabasePath();
        auto database = std::make_shared<lexmoor::SQLiteDatabase>(path);
        lexmoor::service::ServiceConfiguration configuration;
        configuration.latestVersion = arguments.latestVersion;
        configuration.latestDownloadURL = arguments.latestDownloadURL;
        configuration.latestNotes = arguments.latestNotes;
        Service service(database, std::make_shared<lexmoor::SystemDateProvider>(), configuration);
        service.start(std::move(*listener));
        // One write, so a reader of the output never sees half the line.
        std::cerr << ("quorvane-service: listening on " + service.baseURL() + "\n");

        int received = 0;
        sigwait(&stopSignals, &received);
        std::cerr << "quorvane-service: stopping\n";
        service.stop();
        database->close();
    } catch (const UsageError& error) {
        std::cerr << "quorvane-service: " << error.message << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "quorvane-service: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
