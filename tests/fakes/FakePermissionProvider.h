#pragma once

#include <map>
#include <vector>

#include "tracking/PermissionProviding.h"

namespace lexmoor::fakes {

// Settable permission states: a request grants, and every change calls onChange at once on
// the caller's thread. A kind without a state reads as notDetermined, without detail.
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
    void request(PermissionKind kind) override { set(PermissionState::granted, kind); }
    void openSystemSettings(PermissionKind kind) override { openedSettings.push_back(kind); }
    bool canOpenSystemSettings(PermissionKind) const override { return canOpenSettings; }
    void openPrivacySettings() override {}
    void setLaunchAtLogin(bool) override {}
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

  private:
    Callback onChange_;
};

}  // namespace lexmoor::fakes
