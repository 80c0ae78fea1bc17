#pragma once

#include <functional>
#include <memory>

#include "tracking/MainThreadExecutor.h"
#include "tracking/PermissionProviding.h"
#include "tracking/permissions/LoginItemService.h"
#include "tracking/permissions/NotificationAuthorizing.h"
#include "tracking/permissions/SystemSettingsOpening.h"
#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor {

// Probes, requests and reports the four optional permissions and tells its owner when one
// changed. Lives on the main thread: every state is read and written there (the notification
// probe answers synchronously, so no answer lands on another thread). onChange is always
// delivered later through the main-thread executor, holding the manager weakly.
class PermissionManager final : public PermissionProviding,
                                public std::enable_shared_from_this<PermissionManager> {
    struct Passkey {};

  public:
    struct Dependencies {
        std::shared_ptr<MainThreadExecutor> mainExecutor{};
        // Where Automation probes run; an unavailable runner makes Automation not applicable.
        std::shared_ptr<ScriptRunner> scriptRunner{};
        std::shared_ptr<NotificationAuthorizing> notifications{};
        std::shared_ptr<LoginItemService> loginItem{};
        std::shared_ptr<SystemSettingsOpening> settings{};
        // Whether any folder or file bookmark is stored.
        std::function<bool()> hasAnyBookmark{};
    };

    // The probe scripts of the Automation request, sent only to running applications.
    static constexpr std::string_view wordProbeScript =
        "tell application \"Microsoft Word\" to get version";
    static constexpr std::string_view pagesProbeScript =
        "tell application \"Pages\" to get version";

    // Made with its initial states, then refreshed once. Every dependency but hasAnyBookmark
    // is required (LexmoorError::invalidData otherwise).
    static std::shared_ptr<PermissionManager> create(Dependencies dependencies);
    PermissionManager(Passkey, Dependencies dependencies);

    const Callback& onChange() const override { return onChange_; }
    void setOnChange(Callback callback) override { onChange_ = std::move(callback); }
    PermissionStatus status(PermissionKind kind) const override;
    void request(PermissionKind kind) override;
    void openSystemSettings(PermissionKind kind) override;
    void openPrivacySettings() override;
    bool canOpenSystemSettings(PermissionKind kind) const override;
    bool canOpenPrivacySettings() const override;
    void setLaunchAtLogin(bool enabled) override;
    void refresh() override;
    void reportWordAutomationDenied() override;

  private:
    PermissionState probeAutomation() const;
    PermissionState readLaunchAtLoginState() const;
    void scheduleOnChange();

    const Dependencies dependencies_;

    // All on the main thread.
    Callback onChange_;
    PermissionState wordAutomationState_ = PermissionState::notDetermined;
    PermissionState notificationState_ = PermissionState::notDetermined;
    PermissionState fileAccessState_ = PermissionState::notApplicable;
    PermissionState launchAtLoginState_ = PermissionState::notDetermined;
};

}  // namespace lexmoor
