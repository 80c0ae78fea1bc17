#include "tracking/adapters/ApplicationLocator.h"

#include <mutex>

namespace lexmoor {

namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<ApplicationLocatorBackend> backend;  // guarded by mutex; made on first use
};

BackendSlot& slot() {
    static BackendSlot slot;
    return slot;
}

std::shared_ptr<ApplicationLocatorBackend> backend() {
    BackendSlot& current = slot();
    std::lock_guard lock(current.mutex);
    if (!current.backend) {
        current.backend = makeDefaultApplicationLocatorBackend();
    }
    return current.backend;
}

}  // namespace

std::optional<std::filesystem::path> ApplicationLocator::url(std::string_view bundleIdentifier) {
    return backend()->url(bundleIdentifier);
}

bool ApplicationLocator::isInstalled(std::string_view bundleIdentifier) {
    return url(bundleIdentifier).has_value();
}

std::optional<std::string> ApplicationLocator::displayName(std::string_view bundleIdentifier) {
    const auto current = backend();
    if (!current->url(bundleIdentifier)) {
        return std::nullopt;
    }
    return current->displayName(bundleIdentifier);
}

bool ApplicationLocator::isRunning(std::string_view bundleIdentifier) {
    return backend()->isRunning(bundleIdentifier);
}

std::vector<ListedApplication> ApplicationLocator::listedApplications() {
    return backend()->listedApplications();
}

std::shared_ptr<ApplicationLocatorBackend> ApplicationLocator::setBackend(
    std::shared_ptr<ApplicationLocatorBackend> replacement) {
    BackendSlot& current = slot();
    std::lock_guard lock(current.mutex);
    std::swap(current.backend, replacement);
    return replacement;
}

}  // namespace lexmoor
