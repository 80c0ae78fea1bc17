#include "tracking/permissions/PermissionManager.h"

#include <array>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/scripting/AppleScriptExecutor.h"

namespace lexmoor {

namespace {

PermissionState notificationState(NotificationAuthorizing::Answer answer) {
    switch (answer) {
        case NotificationAuthorizing::Answer::answered:
            return PermissionState::granted;
        case NotificationAuthorizing::Answer::noServer:
            return PermissionState::denied;
        case NotificationAuthorizing::Answer::noAnswer:
            break;
    }
    return PermissionState::notDetermined;
}

}  // namespace

std::shared_ptr<PermissionManager> PermissionManager::create(Dependencies dependencies) {
    return std::make_shared<PermissionManager>(Passkey{}, std::move(dependencies));
}

PermissionManager::PermissionManager(Passkey, Dependencies dependencies)
    : dependencies_(std::move(dependencies)) {
    if (!dependencies_.mainExecutor || !dependencies_.scriptRunner ||
        !dependencies_.notifications || !dependencies_.loginItem || !dependencies_.settings) {
        throw LexmoorError::invalidData("the permission manager is missing a dependency");
    }
    refresh();
}

PermissionStatus PermissionManager::status(PermissionKind kind) const {
    switch (kind) {
        case PermissionKind::wordAutomation:
            if (!dependencies_.scriptRunner->isAvailable()) {
                return {kind, PermissionState::notApplicable, "Not available on Linux."};
            }
            return {kind, wordAutomationState_,
                    wordAutomationState_ == PermissionState::denied
                        ? std::optional<std::string>("Document word counts unavailable.")
                        : std::nullopt};
        case PermissionKind::fileAccess:
            return {kind, fileAccessState_,
                    fileAccessState_ == PermissionState::notApplicable
                        ? std::optional<std::string>("No file or folder selected yet.")
                        : std::nullopt};
        case PermissionKind::notifications:
            return {kind, notificationState_, std::nullopt};
        case PermissionKind::launchAtLogin:
            return {kind, launchAtLoginState_, std::nullopt};
    }
    return {kind, PermissionState::notDetermined, std::nullopt};
}

void PermissionManager::refresh() {
    notificationState_ = notificationState(dependencies_.notifications->probe());
    launchAtLoginState_ = readLaunchAtLoginState();
    fileAccessState_ = dependencies_.hasAnyBookmark && dependencies_.hasAnyBookmark()
                           ? PermissionState::granted
                           : PermissionState::notApplicable;
}

void PermissionManager::request(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::wordAutomation:
            // Without a script runner nothing is sent and the state stays as it was.
            if (dependencies_.scriptRunner->isAvailable()) {
                wordAutomationState_ = probeAutomation();
            }
            break;
        case PermissionKind::fileAccess:
            // Granted by picking a folder, which the screens store as a bookmark.
            break;
        case PermissionKind::notifications:
            notificationState_ = notificationState(dependencies_.notifications->probe());
            break;
        case PermissionKind::launchAtLogin:
            setLaunchAtLogin(true);
            break;
    }
    scheduleOnChange();
}

PermissionState PermissionManager::probeAutomation() const {
    struct Target {
        std::string_view bundleIdentifier;
        std::string_view script;
    };
    constexpr std::array targets{
        Target{"com.microsoft.Word", wordProbeScript},
        Target{"com.apple.iWork.Pages", pagesProbeScript},
    };
    bool probed = false;
    bool denied = false;
    AppleScriptExecutor executor(dependencies_.scriptRunner);
    for (const Target& target : targets) {
        // A probe would start an application that is not running.
        if (!ApplicationLocator::isRunning(target.bundleIdentifier)) {
            continue;
        }
        const AppleScriptOutcome outcome = executor.probe(std::string(target.script));
        probed = true;
        if (!outcome.isSuccess() &&
            outcome.failureValue().code == kAutomationPermissionDeniedCode) {
            denied = true;
        }
    }
    if (denied) {
        return PermissionState::denied;
    }
    return probed ? PermissionState::granted : PermissionState::notDetermined;
}

PermissionState PermissionManager::readLaunchAtLoginState() const {
    switch (dependencies_.loginItem->status()) {
        case LoginItemService::Status::notRegistered:
            return PermissionState::notApplicable;
        case LoginItemService::Status::enabled:
            return PermissionState::granted;
        case LoginItemService::Status::disabled:
            return PermissionState::denied;
        case LoginItemService::Status::unknown:
            break;
    }
    return PermissionState::notDetermined;
}

void PermissionManager::setLaunchAtLogin(bool enabled) {
    LoginItemService& loginItem = *dependencies_.loginItem;
    const bool isEnabled = loginItem.status() == LoginItemService::Status::enabled;
    try {
        if (enabled && !isEnabled) {
            loginItem.registerItem();
        } else if (!enabled && isEnabled) {
            loginItem.unregisterItem();
        }
    } catch (const LexmoorError& error) {
        Log::permissions().error(std::string("Launch at login change failed: ") + error.what());
    }
    launchAtLoginState_ = readLaunchAtLoginState();
    scheduleOnChange();
}

void PermissionManager::reportWordAutomationDenied() {
    if (wordAutomationState_ == PermissionState::denied) {
        return;
    }
    wordAutomationState_ = PermissionState::denied;
    scheduleOnChange();
}

void PermissionManager::openSystemSettings(PermissionKind kind) {
    if (dependencies_.settings->canOpen(kind)) {
        dependencies_.settings->open(kind);
    }
}

void PermissionManager::openPrivacySettings() {
    if (dependencies_.settings->canOpenPrivacy()) {
        dependencies_.settings->openPrivacy();
    }
}

bool PermissionManager::canOpenSystemSettings(PermissionKind kind) const {
    return dependencies_.settings->canOpen(kind);
}

bool PermissionManager::canOpenPrivacySettings() const {
    return dependencies_.settings->canOpenPrivacy();
}

void PermissionManager::scheduleOnChange() {
    dependencies_.mainExecutor->post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // A copy, so the callback may replace itself.
        if (const Callback callback = self->onChange_) {
            callback();
        }
    });
}

}  // namespace lexmoor
