#include "shell/views/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "design/QuorvaneMark.h"
#include "model/Log.h"
#include "shell/AppState.h"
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
    : QObject(parent), state_(state), watcher_(std::move(watcher)), menu_(new QMenu) {
    openDashboard_ = menu_->addAction(QStringLiteral("Open Dashboard"));
    session_ = menu_->addAction(QStringLiteral("Start Session"));
    menu_->addSeparator();
    quit_ = menu_->addAction(QStringLiteral("Quit Quorvane"));

    connect(openDashboard_, &QAction::triggered, this, [this] { state_.showDashboard(); });
    connect(session_, &QAction::triggered, this, [this] { state_.toggleSession(); });
    // Through the application, so its aboutToQuit runs the state's shutdown.
    connect(quit_, &QAction::triggered, this, [] { QCoreApplication::quit(); });
    connect(menu_.get(), &QMenu::aboutToShow, this,
            [this] { state_.applicationDidBecomeActive(); });
    connect(&state_.tracking(), &TrackingModel::snapshotChanged, this,
            &TrayIcon::updateSessionAction);
    updateSessionAction();

    if (watcher_) {
        connect(watcher_.get(), &TrayHostWatcher::hostChanged, this, &TrayIcon::recreateIcon);
    }
    recreateIcon();
}

TrayIcon::~TrayIcon() {
    delete icon_;
}

void TrayIcon::recreateIcon() {
    // The toolkit settles on a tray protocol and a host when the icon is made, so a new host
    // needs a new icon.
    delete icon_;
    icon_ = new QSystemTrayIcon(trayPicture(), this);
    ++iconsMade_;
    icon_->setToolTip(QStringLiteral("Quorvane"));
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) {
                    state_.showDashboard();
                }
            });
    icon_->show();

    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available != available_) {
        available_ = available;
        Log::app().notice(available ? "a system tray shows the icon" : "no system tray found");
        Q_EMIT trayAvailabilityChanged(available);
    }
}

void TrayIcon::updateSessionAction() {
    session_->setText(state_.tracking().snapshot().isSessionOpen()
                          ? QStringLiteral("Stop Session")
                          : QStringLiteral("Start Session"));
}

}  // namespace lexmoor::app
