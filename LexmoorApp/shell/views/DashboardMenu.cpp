#include "shell/views/DashboardMenu.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include "shell/AppState.h"
#include "shell/QuitApplication.h"
#include "shell/views/AboutDialog.h"

namespace lexmoor::app {

QMenu* installDashboardMenu(QMainWindow& window, AppState& state) {
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Quorvane"));

    QAction* about = menu->addAction(QStringLiteral("About Quorvane"));
    QObject::connect(
        about, &QAction::triggered, &window,
        [window = QPointer<QMainWindow>(&window), state = QPointer<AppState>(&state)] {
            if (window.isNull() || state.isNull()) {
                return;
            }
            // One About dialog per window: asking again brings it forward.
            auto* dialog =
                window->findChild<views::AboutDialog*>(QString(), Qt::FindDirectChildrenOnly);
            if (dialog == nullptr) {
                dialog = new views::AboutDialog(
                    QString::fromStdString(state->accountService().configuration().appVersion),
                    window);
            }
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        });
    // For desktops without a tray: the quick view opens from here too.
    QAction* quickView = menu->addAction(QStringLiteral("Quick View"));
    QObject::connect(quickView, &QAction::triggered, &state, [state = QPointer<AppState>(&state)] {
        if (!state.isNull()) {
            Q_EMIT state->quickViewRequested();
        }
    });
    menu->addSeparator();

    QAction* close = menu->addAction(QStringLiteral("Close Dashboard"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The registered dashboard, else the active window, else nothing.
    QObject::connect(close, &QAction::triggered, &state, [state = QPointer<AppState>(&state)] {
        if (state.isNull()) {
            return;
        }
        if (state->dashboardOpen()) {
            state->closeDashboard();
        } else if (QWidget* active = QApplication::activeWindow()) {
            active->close();
        }
    });

    QAction* quit = menu->addAction(QStringLiteral("Quit Quorvane"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, &window, &quitApplication);

    window.addAction(about);
    window.addAction(quickView);
    window.addAction(close);
    window.addAction(quit);
    return menu;
}

}  // namespace lexmoor::app
