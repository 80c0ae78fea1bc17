#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "model/PermissionKind.h"
#include "model/PermissionState.h"
#include "shell/AppState.h"

class QLabel;

namespace lexmoor::app::design {
class BrandButton;
class PermissionBadge;
}  // namespace lexmoor::app::design

namespace lexmoor::app::settings {

// The card listing the four optional permissions: each with its state, what it is for, and the
// buttons its state allows. It reads the provider's states when made and whenever the state
// publishes the permission statuses, never while painting.
class PermissionCenterView final : public QWidget {
    Q_OBJECT

  public:
    explicit PermissionCenterView(AppState& state, QWidget* parent = nullptr);

    // What each kind is for, as it holds on this desktop.
    static QString explanation(PermissionKind kind);
    // Which buttons a row shows for a state.
    static bool offersGrant(PermissionKind kind, PermissionState state);
    static bool offersSettings(PermissionState state);

    struct Row {
        PermissionKind kind;
        QLabel* title = nullptr;
        QLabel* explanation = nullptr;
        design::PermissionBadge* badge = nullptr;
        QWidget* buttons = nullptr;
        design::BrandButton* grant = nullptr;
        design::BrandButton* openSettings = nullptr;
    };
    const Row& row(PermissionKind kind) const { return rows_[static_cast<std::size_t>(kind)]; }

  private:
    void reload();

    QPointer<AppState> state_;
    std::array<Row, 4> rows_;
};

}  // namespace lexmoor::app::settings
