#pragma once

#include <map>
#include <memory>
#include <vector>

#include "model/LexmoorError.h"
#include "tracking/PermissionProviding.h"
#include "tracking/permissions/LoginItemService.h"

namespace lexmoor::fakes {

// Settable permission states: a request grants, and every change calls onChange at once on
// the caller's thread. A kind without a state reads as notDetermined, without detail.
// Launch at login switches a given login item, as the real manager does, and then reads its
// state from it; without one it takes the wish as granted or not applicable.
class FakePermissionProvider final : public PermissionProviding {
  public:
    explicit FakePermissionProvider(std::map<PermissionKind, PermissionState> initial = {})
        : states(std::move(initial)) {}

    const Callback& onChange() const override { return onChange_; }
    void setOnChange(Callback callback) override { onChange_ = std::move(callback); }
    PermissionStatus status(PermissionKind kind) const override {
        const auto found = states.find(kind);
        return {kind, found == states.end() ? PermissionState::notDetermined : found->second,
                std::nullopt};
    }
    void request(PermissionKind kind) override {
        requests.push_back(kind);
        set(PermissionState::granted, kind);
    }
    void openSystemSettings(PermissionKind kind) override { openedSettings.push_back(kind); }
    bool canOpenSystemSettings(PermissionKind) const override { return canOpenSettings; }
    void openPrivacySettings() override { ++privacySettingsOpened; }
    bool canOpenPrivacySettings() const override { return canOpenPrivacy; }
    void setLaunchAtLogin(bool enabled) override {
        if (!loginItem) {
            set(enabled ? PermissionState::granted : PermissionState::notApplicable,
                PermissionKind::launchAtLogin);
            return;
        }
        try {
            if (enabled) {
                loginItem->registerItem();
            } else {
                loginItem->unregisterItem();
            }
        } catch (const LexmoorError&) {
            // The state read below tells.
        }
        PermissionState state = PermissionState::notDetermined;
        switch (loginItem->status()) {
            case LoginItemService::Status::notRegistered:
                state = PermissionState::notApplicable;
                break;
            case LoginItemService::Status::enabled:
                state = PermissionState::granted;
                break;
            case LoginItemService::Status::disabled:
                state = PermissionState::denied;
                break;
            case LoginItemService::Status::unknown:
                break;
        }
        set(state, PermissionKind::launchAtLogin);
    }
    void refresh() override {}

    void set(PermissionState state, PermissionKind kind) {
        states[kind] = state;
        if (onChange_) {
            onChange_();
        }
    }

    std::map<PermissionKind, PermissionState> states;
    // Whether the desktop offers settings pages, and the pages opened.
    bool canOpenSettings = false;
    std::vector<PermissionKind> openedSettings;
    // Whether the desktop offers a privacy page, and how often it was opened.
    bool canOpenPrivacy = false;
    int privacySettingsOpened = 0;
    // Every request, in order.
    std::vector<PermissionKind> requests;
    std::shared_ptr<LoginItemService> loginItem;

  private:
    Callback onChange_;
};

}  // namespace lexmoor::fakes
