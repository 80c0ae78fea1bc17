#include "shell/DashboardWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "live/HUDController.h"
#include "shell/WindowPlacement.h"
#include "shell/views/DashboardContentView.h"
#include "shell/views/DashboardMenu.h"
#include "store/PreferencesStore.h"

namespace lexmoor::app {
namespace {

// Holds the content and asks for the content's size, so the window opens at that size plus
// whatever menu bar it carries, and stops shrinking at the content's minimum.
class DashboardContentFrame final : public QWidget {
  public:
    explicit DashboardContentFrame(AppState& state, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new views::DashboardContentView(state, this));
        setMinimumSize(DashboardWindow::kMinimumContentSize);
    }
    QSize sizeHint() const override { return DashboardWindow::kContentSize; }
};

// The smallest the window may be: its content's minimum with the menu bar around it.
QSize minimumWindowSize(const QWidget& window) {
    return window.minimumSizeHint().expandedTo(window.minimumSize());
}

}  // namespace

DashboardWindow::DashboardWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent), state_(&state) {
    setObjectName(QStringLiteral("dashboard"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setCentralWidget(new DashboardContentFrame(state, this));
    installDashboardMenu(*this, state);
    resize(sizeHint());
    if (QScreen* first = screen(); !restoreFrame() && first != nullptr) {
        // Where the desktop places it, but never larger than the screen leaves room for.
        fitInto(*first, false);
    }
    // Quitting with the window open never closes it: its place is kept on the way out too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible()) {
            saveFrame();
        }
    });
}

bool DashboardWindow::restoreFrame() {
    if (state_.isNull()) {
        return false;
    }
    const auto saved = state_->preferences().string(kFrameKey);
    const auto frame = saved ? HUDController::parseFrame(*saved) : std::nullopt;
    if (!frame) {
        return false;
    }
    // Only onto a screen that still shows it (the one showing most of it); otherwise the
    // desktop places the window. A frame kept from a larger screen is fitted to this one.
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(*frame);
        const qint64 area = qint64{shown.width()} * shown.height();
        if (!shown.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best == nullptr) {
        return false;
    }
    setGeometry(fittedWindowGeometry(*frame, decorations(), minimumWindowSize(*this),
                                     best->availableGeometry()));
    return true;
}

QMargins DashboardWindow::decorations() const {
    return shownDecorations_.value_or(kLikelyDecorations);
}

void DashboardWindow::fitInto(const QScreen& screen, bool move) {
    const QRect fitted = fittedWindowGeometry(geometry(), decorations(), minimumWindowSize(*this),
                                              screen.availableGeometry());
    if (move) {
        setGeometry(fitted);
    } else {
        resize(fitted.size());
    }
}

void DashboardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
        checkFrameOnExpose_ = true;
    }
}

bool DashboardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && checkFrameOnExpose_ && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        // Only now is the frame the window manager put around the window known: a guess that
        // fell short, or a place the desktop chose, may have left part of it off the screen.
        checkFrameOnExpose_ = false;
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        shownDecorations_ =
            QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
        if (QScreen* current = screen();
            current != nullptr && !current->availableGeometry().contains(frame)) {
            fitInto(*current, true);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void DashboardWindow::saveFrame() {
    if (!state_.isNull()) {
        state_->preferences().set(kFrameKey, HUDController::frameText(geometry()));
    }
}

void DashboardWindow::setTrayMissing(bool missing) {
    if (missing) {
        statusBar()->showMessage(QStringLiteral(
            "No system tray found: Quorvane keeps tracking; open it again to bring this window "
            "back."));
    } else if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->clearMessage();
    }
}

void DashboardWindow::closeEvent(QCloseEvent* event) {
    // Hidden, never destroyed: the next open shows the same window, where it was.
    saveFrame();
    event->accept();
    if (!state_.isNull()) {
        state_->dashboardDidClose(this);
    }
}

void DashboardWindowHost::open() {
    if (state_.isNull()) {
        return;
    }
    if (window_.isNull()) {
        window_ = new DashboardWindow(*state_);
        window_->setTrayMissing(trayMissing_);
        if (onWindowMade_) {
            onWindowMade_(*window_);
        }
    }
    state_->registerDashboardWindow(window_);
    if (!window_->isVisible()) {
        // A hidden window shown again is placed anew by some window managers.
        window_->restoreFrame();
    }
    window_->show();
}

void DashboardWindowHost::setTrayMissing(bool missing) {
    trayMissing_ = missing;
    if (!window_.isNull()) {
        window_->setTrayMissing(missing);
    }
}

void DashboardWindowHost::close() {
    if (!window_.isNull()) {
        window_->close();
    }
}

void DashboardWindowHost::beginForwardedLaunch(std::optional<std::string> startupID) {
    inForwardedLaunch_ = true;
    pendingStartupID_ = std::move(startupID);
}

void DashboardWindowHost::endForwardedLaunch() {
    inForwardedLaunch_ = false;
    if (pendingStartupID_ && activation_) {
        activation_->completeStartup(*pendingStartupID_);
    }
    pendingStartupID_.reset();
}

void DashboardWindowHost::raise() {
    if (window_.isNull()) {
        return;
    }
    if (inForwardedLaunch_ && activation_) {
        // Once per launch: the launcher's time and id belong to this one request.
        inForwardedLaunch_ = false;
        activation_->activate(window_, std::exchange(pendingStartupID_, std::nullopt));
        return;
    }
    window_->raise();
    window_->activateWindow();
}

}  // namespace lexmoor::app
