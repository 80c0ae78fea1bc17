#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "live/LiveActions.h"

class QAction;

namespace lexmoor::app {

class AppState;
class MenuBarLabel;
class MenuBarPopover;
class TrayIcon;

// The live surfaces on the tray: the label's flame as the icon and its text as the tool tip
// and the menu's first line; a click on the icon (or "Quick View") toggles the popover; and
// the menu offers every popover action through LiveActions, behind the same account gate.
// The menu is rebuilt only when its entries change, since a StatusNotifier host reads the
// layout again each time. Main thread only.
class LiveTray final : public QObject {
    Q_OBJECT

  public:
    LiveTray(AppState& state, TrayIcon& tray, QObject* parent = nullptr);
    ~LiveTray() override;

    MenuBarPopover& popover() const { return *popover_; }
    MenuBarLabel& label() const { return *label_; }

    // Opens the popover by `anchor` (inside the screen's available area), or closes it.
    void toggle(const QRect& anchor);
    // Opens it by the pointer once the menu that asked for it has closed.
    void openQuickViewLater();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What decides the menu's entries; the label line's text changes in place.
    struct Shape {
        bool hasLabel = false;
        bool gated = true;
        bool sessionOpen = false;
        bool paused = false;
        bool sprintActive = false;
        std::optional<std::string> update;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape currentShape() const;
    void scheduleMenuRefresh();
    void refreshMenu();
    void rebuildMenu(const Shape& shape);
    void applyLabel();

    AppState& state_;
    TrayIcon& tray_;
    LiveActions actions_;
    std::unique_ptr<MenuBarLabel> label_;
    std::unique_ptr<MenuBarPopover> popover_;
    std::optional<Shape> shape_;
    QPointer<QAction> labelLine_;
    bool refreshQueued_ = false;
    // When the popover last closed: a click on the icon that closed it must not reopen it.
    QElapsedTimer sinceHidden_;
};

}  // namespace lexmoor::app
