#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tracking/adapters/ApplicationLocator.h"

namespace lexmoor::fakes {

// Installed and running applications as the test sets them, by stored id.
class FakeApplicationLocatorBackend final : public ApplicationLocatorBackend {
  public:
    struct Installed {
        std::filesystem::path location;
        std::string displayName;
        std::optional<std::string> icon{};
        // Installed but kept out of menus (NoDisplay).
        bool hidden = false;
        std::vector<std::string> formerBundleIdentifiers{};
    };

    std::optional<std::filesystem::path> url(std::string_view bundleIdentifier) const override {
        std::lock_guard lock(mutex_);
        const auto found = installed_.find(bundleIdentifier);
        return found == installed_.end() ? std::nullopt : std::optional(found->second.location);
    }
    std::optional<std::string> displayName(std::string_view bundleIdentifier) const override {
        std::lock_guard lock(mutex_);
        const auto found = installed_.find(bundleIdentifier);
        return found == installed_.end() ? std::nullopt : std::optional(found->second.displayName);
    }
    bool isRunning(std::string_view bundleIdentifier) const override {
        std::lock_guard lock(mutex_);
        return running_.contains(bundleIdentifier);
    }

    std::vector<ListedApplication> listedApplications() const override {
        std::lock_guard lock(mutex_);
        std::vector<ListedApplication> listed;
        for (const auto& [identifier, installed] : installed_) {
            if (!installed.hidden) {
                listed.push_back({identifier, installed.displayName, installed.icon,
                                  installed.location, installed.formerBundleIdentifiers});
            }
        }
        return listed;
    }

    void install(const std::string& bundleIdentifier, Installed application) {
        std::lock_guard lock(mutex_);
        installed_[bundleIdentifier] = std::move(application);
    }
    void setRunning(const std::string& bundleIdentifier, bool running) {
        std::lock_guard lock(mutex_);
        if (running) {
            running_.insert(bundleIdentifier);
        } else {
            running_.erase(bundleIdentifier);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Installed, std::less<>> installed_;  // guarded by mutex_
    std::set<std::string, std::less<>> running_;               // guarded by mutex_
};

// Installs a fake backend for its lifetime and restores the previous one.
class ScopedApplicationLocator {
  public:
    ScopedApplicationLocator()
        : backend_(std::make_shared<FakeApplicationLocatorBackend>()),
          previous_(ApplicationLocator::setBackend(backend_)) {}
    ~ScopedApplicationLocator() { ApplicationLocator::setBackend(previous_); }
    ScopedApplicationLocator(const ScopedApplicationLocator&) = delete;
    ScopedApplicationLocator& operator=(const ScopedApplicationLocator&) = delete;

    FakeApplicationLocatorBackend& backend() const { return *backend_; }

  private:
    std::shared_ptr<FakeApplicationLocatorBackend> backend_;
    std::shared_ptr<ApplicationLocatorBackend> previous_;
};

}  // namespace lexmoor::fakes
