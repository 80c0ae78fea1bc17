#include "live/LiveTray.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <array>
#include <charconv>

#include "live/MenuBarLabel.h"
#include "live/MenuBarPopover.h"
#include "services/SprintService.h"
#include "shell/AppState.h"
#include "shell/views/TrayIcon.h"

namespace lexmoor::app {

namespace {

// A click that closed the popover (outside it, on the icon) arrives this soon after.
constexpr qint64 kReopenGuardMilliseconds = 250;

QString minutesText(int minutes) {
    std::array<char, 16> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), minutes).ptr;
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

QRect availableAround(const QRect& anchor) {
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

LiveTray::LiveTray(AppState& state, TrayIcon& tray, QObject* parent)
    : QObject(parent),
      state_(state),
      tray_(tray),
      actions_(state),
      label_(std::make_unique<MenuBarLabel>(state)),
      popover_(std::make_unique<MenuBarPopover>(state)) {
    popover_->installEventFilter(this);
    tray_.setActivationHandler([this](const QRect& anchor) { toggle(anchor); });
    connect(label_.get(), &MenuBarLabel::iconChanged, this, &LiveTray::applyLabel);
    connect(label_.get(), &MenuBarLabel::textChanged, this, [this] {
        applyLabel();
        scheduleMenuRefresh();
    });
    connect(&state.tracking(), &TrackingModel::snapshotChanged, this,
            &LiveTray::scheduleMenuRefresh);
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, &LiveTray::scheduleMenuRefresh);
    connect(&state, &AppState::accountLoadedChanged, this, &LiveTray::scheduleMenuRefresh);
    connect(&state, &AppState::accountStateChanged, this, &LiveTray::scheduleMenuRefresh);
    connect(&state, &AppState::availableUpdateChanged, this, &LiveTray::scheduleMenuRefresh);
    connect(&state, &AppState::quickViewRequested, this, &LiveTray::openQuickViewLater);
    applyLabel();
    refreshMenu();
}

LiveTray::~LiveTray() {
    tray_.setActivationHandler(nullptr);
}

bool LiveTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_.get() && event->type() == QEvent::Hide) {
        sinceHidden_.start();
    }
    return QObject::eventFilter(watched, event);
}

void LiveTray::toggle(const QRect& anchor) {
    if (popover_->isVisible()) {
        popover_->close();
        // Closed on purpose: the next click opens it again at once.
        sinceHidden_.invalidate();
        return;
    }
    if (sinceHidden_.isValid() && sinceHidden_.elapsed() < kReopenGuardMilliseconds) {
        return;
    }
    popover_->popUpAt(anchor, availableAround(anchor));
}

void LiveTray::openQuickViewLater() {
    // Queued: a popup opened while the menu is still up would close with it.
    QTimer::singleShot(0, this, [this] {
        if (!popover_->isVisible()) {
            const QRect pointer(QCursor::pos(), QSize(1, 1));
            popover_->popUpAt(pointer, availableAround(pointer));
        }
    });
}

void LiveTray::applyLabel() {
    tray_.setPicture(label_->currentIcon());
    tray_.setToolTip(label_->toolTip());
    if (!labelLine_.isNull() && label_->currentSpokenText()) {
        labelLine_->setText(*label_->currentSpokenText());
    }
}

LiveTray::Shape LiveTray::currentShape() const {
    const TrackingSnapshot& tracking = state_.tracking().snapshot();
    Shape shape;
    shape.hasLabel = label_->currentSpokenText().has_value();
    shape.gated = !actions_.controlsAvailable();
    shape.sessionOpen = tracking.isSessionOpen();
    shape.paused = tracking.state == SessionState::paused;
    shape.sprintActive = state_.sprint().snapshot().isActive;
    if (const auto& update = state_.availableUpdate()) {
        shape.update = update->version;
    }
    return shape;
}

void LiveTray::scheduleMenuRefresh() {
    // Later, never inside an entry's own action: rebuilding deletes the entry being triggered.
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refreshMenu();
    });
}

void LiveTray::refreshMenu() {
    const Shape shape = currentShape();
    if (shape_ && *shape_ == shape) {
        return;
    }
    shape_ = shape;
    rebuildMenu(shape);
}

void LiveTray::rebuildMenu(const Shape& shape) {
    QMenu& menu = tray_.menu();
    menu.clear();
    const auto add = [&](const QString& text, auto action) {
        QAction* made = menu.addAction(text);
        connect(made, &QAction::triggered, this, action);
        return made;
    };
    if (shape.hasLabel) {
        labelLine_ = menu.addAction(*label_->currentSpokenText());
        labelLine_->setEnabled(false);
    }
    add(QStringLiteral("Quick View"), [this] { openQuickViewLater(); });
    add(QStringLiteral("Open Dashboard"), [this] { actions_.openDashboard(); });
    if (!shape.gated) {
        menu.addSeparator();
        if (!shape.sessionOpen) {
            add(QStringLiteral("Start Session"), [this] { actions_.startSession(); });
        } else {
            if (shape.paused) {
                add(QStringLiteral("Resume Session"), [this] { actions_.resumeSession(); });
            } else {
                add(QStringLiteral("Pause Session"), [this] { actions_.pauseSession(); });
            }
            add(QStringLiteral("Stop Session"), [this] { actions_.stopSession(); });
        }
        if (shape.sprintActive) {
            add(QStringLiteral("Finish Sprint"), [this] { actions_.finishSprint(); });
        } else {
            for (const int minutes : SprintService::kPresetMinutes) {
                add(QStringLiteral("Start ") + minutesText(minutes) + QStringLiteral("m Sprint"),
                    [this, minutes] { actions_.startSprint(minutes); });
            }
        }
    }
    menu.addSeparator();
    if (shape.update) {
        add(QStringLiteral("Update to ") + QString::fromStdString(*shape.update),
            [this] { actions_.openUpdate(); });
    }
    if (!shape.gated) {
        add(QStringLiteral("Settings…"), [this] { actions_.openSettings(); });
    }
    add(QStringLiteral("Quit Quorvane"), [this] { actions_.quit(); });
}

}  // namespace lexmoor::app
