#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexmoor {

// An installed application a writer can choose to track.
struct ListedApplication {
    // The id it is stored under, the one its windows resolve to.
    std::string bundleIdentifier{};
    // The name the user sees, in the user's language.
    std::string displayName{};
    // A theme icon name or an absolute path to an image; absent without one.
    std::optional<std::string> icon{};
    std::filesystem::path location{};
    // Ids an earlier version stored for its windows, in the case the window gave them: a
    // row stored under one of them, compared ignoring case, already stands for it. The first
    // is the one the windows of the program its entry starts had.
    std::vector<std::string> formerBundleIdentifiers{};

    friend bool operator==(const ListedApplication&, const ListedApplication&) = default;
};

// The system's answers about installed and running applications, by stored application id.
// One backend serves the whole process; tests replace it.
class ApplicationLocatorBackend {
  public:
    virtual ~ApplicationLocatorBackend() = default;

    // The installed application's file (on Linux its desktop entry), or absent.
    virtual std::optional<std::filesystem::path> url(std::string_view bundleIdentifier) const = 0;
    // The name the user sees for the installed application.
    virtual std::optional<std::string> displayName(std::string_view bundleIdentifier) const = 0;
    // Whether a process of this user is that application.
    virtual bool isRunning(std::string_view bundleIdentifier) const = 0;
    // The installed applications a menu shows (on Linux, desktop entries without NoDisplay),
    // one per stored id, in no particular order.
    virtual std::vector<ListedApplication> listedApplications() const = 0;
};

// Workspace look-ups for the adapters and the diagnostics. No state of its own; callable from
// any thread.
class ApplicationLocator {
  public:
    ApplicationLocator() = delete;

    static std::optional<std::filesystem::path> url(std::string_view bundleIdentifier);
    static bool isInstalled(std::string_view bundleIdentifier);
    // Absent when the application has no location, even while it runs.
    static std::optional<std::string> displayName(std::string_view bundleIdentifier);
    static bool isRunning(std::string_view bundleIdentifier);
    static std::vector<ListedApplication> listedApplications();

    // Replaces the backend; nullptr restores the platform's. Returns the previous one.
    static std::shared_ptr<ApplicationLocatorBackend> setBackend(
        std::shared_ptr<ApplicationLocatorBackend> backend);
};

// The platform's backend.
std::shared_ptr<ApplicationLocatorBackend> makeDefaultApplicationLocatorBackend();

}  // namespace lexmoor
