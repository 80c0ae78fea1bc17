#include "shell/views/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include "design/QuorvaneMark.h"
#include "model/Log.h"
#include "shell/AppState.h"
#include "shell/QuitApplication.h"
#include "shell/linux/DBusMenuExporter.h"
#include "shell/linux/StatusNotifierItem.h"
#include "shell/linux/TrayHostWatcher.h"

namespace lexmoor::app {
namespace {

QIcon trayPicture() {
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(design::QuorvaneMark::picture(side));
    }
    return icon;
}

}  // namespace

TrayIcon::TrayIcon(AppState& state, std::unique_ptr<TrayHostWatcher> watcher, QObject* parent)
    : QObject(parent),
      state_(state),
      watcher_(std::move(watcher)),
      menu_(new QMenu),
      picture_(trayPicture()) {
    openDashboard_ = menu_->addAction(QStringLiteral("Open Dashboard"));
    session_ = menu_->addAction(QStringLiteral("Start Session"));
    menu_->addSeparator();
    quit_ = menu_->addAction(QStringLiteral("Quit Quorvane"));

    connect(openDashboard_, &QAction::triggered, this, [this] { state_.showDashboard(); });
    connect(session_, &QAction::triggered, this, [this] { state_.toggleSession(); });
    // Through the application, so its aboutToQuit runs the state's shutdown.
    connect(quit_, &QAction::triggered, this, &quitApplication);
    connect(menu_.get(), &QMenu::aboutToShow, this,
            [this] { state_.applicationDidBecomeActive(); });
    connect(&state_.tracking(), &TrackingModel::snapshotChanged, this,
            &TrayIcon::updateSessionAction);
    updateSessionAction();

    if (watcher_) {
        connect(watcher_.get(), &TrayHostWatcher::hostChanged, this, &TrayIcon::followHost);
        followHost();
    } else {
        makeToolkitIcon();
        protocol_ = Protocol::xembed;
        available_ = QSystemTrayIcon::isSystemTrayAvailable();
    }
    started_ = true;
}

TrayIcon::~TrayIcon() {
    delete icon_;
    item_.reset();
}

void TrayIcon::followHost() {
    const std::optional<bool> statusNotifierHost = watcher_->isStatusNotifierHostRegistered();
    if (!statusNotifierHost) {
        // A new watcher is being asked about its hosts; its answer comes as another change.
        return;
    }
    const Protocol next = *statusNotifierHost         ? Protocol::statusNotifier
                          : watcher_->hasXEmbedTray() ? Protocol::xembed
                                                      : Protocol::none;
    // One icon at a time: the old one goes before the new one comes.
    if (next != Protocol::statusNotifier) {
        item_.reset();
    }
    if (next != Protocol::xembed) {
        delete icon_;
    }
    if (next == Protocol::statusNotifier) {
        makeStatusNotifierItem();
    } else if (next == Protocol::xembed) {
        // The toolkit settles on a tray window when the icon is made, so a new tray needs a
        // new icon.
        makeToolkitIcon();
    }

    const bool available =
        next == Protocol::xembed || (next == Protocol::statusNotifier && item_->isExported());
    if (next != protocol_ && (started_ || available)) {
        Log::app().notice(next == Protocol::statusNotifier ? "a StatusNotifier host shows the icon"
                          : next == Protocol::xembed       ? "an XEmbed tray shows the icon"
                                                           : "no system tray found");
    }
    protocol_ = next;
    if (available != available_) {
        available_ = available;
        Q_EMIT trayAvailabilityChanged(available);
    }
}

void TrayIcon::makeStatusNotifierItem() {
    if (!item_) {
        item_ = std::make_unique<StatusNotifierItem>(watcher_->bus(), *menu_, picture_);
        // Hosts often send 0, 0; the pointer is where the click was.
        connect(item_.get(), &StatusNotifierItem::activated, this,
                [this] { activate(QRect(QCursor::pos(), QSize(1, 1))); });
        connect(item_.get(), &StatusNotifierItem::contextMenuRequested, this,
                [this](QPoint position) { menu_->popup(position); });
        connect(&item_->menuExporter(), &DBusMenuExporter::menuAboutToShow, this,
                [this] { state_.applicationDidBecomeActive(); });
        item_->setToolTip(toolTip_);
    }
    // Again for a watcher that replaced the one that knew us; a watcher ignores a repeat.
    item_->registerWithWatcher();
}

void TrayIcon::makeToolkitIcon() {
    delete icon_;
    icon_ = new QSystemTrayIcon(picture_, this);
    icon_->setToolTip(toolTip_);
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) {
                    activate(icon_->geometry());
                }
            });
    icon_->show();
}

void TrayIcon::setActivationHandler(std::function<void(const QRect& anchor)> handler) {
    onActivate_ = std::move(handler);
}

void TrayIcon::activate(const QRect& anchor) {
    if (onActivate_) {
        onActivate_(anchor);
    } else {
        state_.showDashboard();
    }
}

void TrayIcon::setPicture(const QIcon& picture) {
    picture_ = picture;
    if (icon_) {
        icon_->setIcon(picture_);
    }
    if (item_) {
        item_->setIcon(picture_);
    }
}

void TrayIcon::setToolTip(const QString& toolTip) {
    toolTip_ = toolTip;
    if (icon_) {
        icon_->setToolTip(toolTip_);
    }
    if (item_) {
        item_->setToolTip(toolTip_);
    }
}

void TrayIcon::updateSessionAction() {
    if (session_.isNull()) {
        return;
    }
    session_->setText(state_.tracking().snapshot().isSessionOpen()
                          ? QStringLiteral("Stop Session")
                          : QStringLiteral("Start Session"));
}

}  // namespace lexmoor::app
