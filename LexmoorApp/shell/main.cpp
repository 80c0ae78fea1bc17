// The quorvane executable: the headless diagnostics report, one instance per user, then the
// application with its dashboard window.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "design/ColorScheme.h"
#include "design/Fonts.h"
#include "design/Format.h"
#include "design/KeyboardFocusLocating.h"
#include "design/linux/PortalColorSchemeSource.h"
#include "live/LiveTray.h"
#include "model/EndingThreads.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/ProcessSignals.h"
#include "shell/AppState.h"
#include "shell/LaunchDiagnostics.h"
#include "shell/ProductionEnvironment.h"
#include "shell/QuitApplication.h"
#include "shell/linux/InstanceServer.h"
#include "shell/linux/LogindShutdownInhibitor.h"
#include "shell/linux/SingleInstance.h"
#include "shell/linux/TrayHostWatcher.h"
#include "shell/linux/X11KeyboardFocusLocator.h"
#include "shell/views/ApplicationAppearance.h"
#include "shell/views/QuitChecks.h"
#include "shell/views/TrayIcon.h"
#include "store/linux/ProcessAppPathsEnvironment.h"

namespace {

using namespace lexmoor;
using namespace lexmoor::app;

constexpr std::chrono::seconds kShutdownLimit{10};

void writeLine(std::FILE* stream, const std::string& text) {
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

bool hasArgument(const std::vector<std::string>& arguments, std::string_view wanted) {
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == wanted) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// Signals only write a byte here; the event loop reads it and quits, so shutdown runs on the
// main thread like any other event.
int signalPipe[2] = {-1, -1};

void forwardSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool installQuitSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

// Ends the process with status 1 when shutting down takes too long, so a stuck call can
// never keep a quitting Quorvane alive.
class ShutdownWatchdog {
  public:
    void arm() {
        if (thread_.joinable()) {
            return;
        }
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!finished_.wait_for(lock, kShutdownLimit, [this] { return done_; })) {
                Log::app().fault("shutting down took longer than 10 seconds");
                std::_Exit(1);
            }
        });
    }
    ~ShutdownWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;  // guarded by mutex_
    std::thread thread_;
};

// Ends with 0 whatever happens: a failure is told inside the report.
int runDiagnostics(const std::vector<std::string>& arguments) {
    std::string report;
    try {
        const LaunchDiagnostics diagnostics(std::make_shared<ProcessAppPathsEnvironment>());
        report = diagnostics.report(hasArgument(arguments, "--probe-word"));
    } catch (const std::exception& error) {
        report = LaunchDiagnostics::failedReport(error.what());
    }
    writeLine(stdout, report);
    return 0;
}

void handleMessage(AppState& state, DashboardWindowHost& dashboard,
                   const instance::Message& message) {
    // A raise while handling it is this launch's, with the launcher's id and time.
    dashboard.beginForwardedLaunch(message.startupID);
    // A forwarded launch shows the dashboard, as reopening the application does.
    if (message.activate || message.urls.empty()) {
        state.showDashboard();
    }
    for (const std::string& url : message.urls) {
        state.handleDeepLink(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
    dashboard.endForwardedLaunch();
}

// Ends the open session and has the database write it through, for an end that may come
// without aboutToQuit (the X connection or the machine going away).
void endSessionAndFlush(AppState& state) {
    state.container().trackingEngine()->endActiveSession();
    try {
        state.container().database()->scalar("PRAGMA wal_checkpoint(FULL)");
    } catch (const LexmoorError& error) {
        Log::app().error("the database could not be written through: " + error.errorDescription());
    }
}

}  // namespace

int main(int argc, char** argv) {
    ignoreBrokenPipeSignals();
    waitForDetachedThreadsAtExit();
    const std::vector<std::string> arguments(argv, argv + argc);

    // 1. The report, before anything that could reach a display, a bus or the network.
    if (hasArgument(arguments, "--diagnostics")) {
        return runDiagnostics(arguments);
    }

    // 2. One instance per user: a later launch hands its request to the first and ends.
    std::string reason;
    const auto folder = instance::runtimeFolder(reason);
    if (!folder) {
        writeLine(stderr, "quorvane: " + reason);
        return 1;
    }
    std::optional<int> lock;
    try {
        lock = instance::acquirePrimaryLock(*folder);
    } catch (const LexmoorError& error) {
        writeLine(stderr, "quorvane: " + error.errorDescription());
        return 1;
    }
    if (!lock) {
        const instance::Message message =
            instance::messageForArguments(arguments, environmentValue("DESKTOP_STARTUP_ID"));
        if (!instance::forward(*folder, message, reason)) {
            writeLine(stderr, "quorvane: " + reason);
            return 1;
        }
        return 0;
    }

    // 3. Qt aborts without a display; say so instead.
    const bool hasX11 = environmentValue("DISPLAY").has_value();
    if (!hasX11 && !environmentValue("WAYLAND_DISPLAY")) {
        writeLine(stderr,
                  "quorvane: no display is available (neither DISPLAY nor "
                  "WAYLAND_DISPLAY is set); Quorvane needs a graphical session.");
        return 1;
    }

    // 4. The application. X11 where there is one: the hotkey grab and the panels need it.
    if (hasX11 && !environmentValue("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Figures and dates in one locale everywhere, a real one even where none was chosen.
    QLocale::setDefault(design::Format::interfaceLocale(QLocale::system()));
    // Our own faces; the palettes follow once the writer's appearance setting is known.
    design::installApplicationFonts();
    design::PortalColorSchemeSource colourScheme;
    // Where the X server says the keys are: a sheet that closes by itself leaves them in another
    // application, however late the toolkit hears of the switch. Off X11 the toolkit decides.
    design::installKeyboardFocusLocator(X11KeyboardFocusLocator::forApplication());

    InstanceServer* server = nullptr;
    std::unique_ptr<AppState> state;
    std::shared_ptr<DashboardWindowHost> dashboard;
    auto handler = [&state, &dashboard](const instance::Message& message) {
        if (state && dashboard) {
            handleMessage(*state, *dashboard, message);
        }
    };
    server = new InstanceServer(handler, &application);
    QString listenFailure;
    if (!server->listen(*folder, listenFailure)) {
        writeLine(stderr, "quorvane: cannot serve other launches: " + listenFailure.toStdString());
        return 1;
    }

    // 5. Signals end the event loop; shutdown then runs from aboutToQuit.
    if (!installQuitSignals()) {
        writeLine(stderr, "quorvane: cannot watch for quit signals");
        return 1;
    }
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &application, [] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        endApplication();
    });

    ProductionEnvironment production = makeProductionEnvironment(&application);
    dashboard = production.dashboard;
    try {
        state = std::make_unique<AppState>(std::move(production.environment));
    } catch (const LexmoorError& error) {
        writeLine(stderr, "quorvane: " + error.errorDescription());
        return 1;
    }
    production.attachState(state.get());
    // Every window in the scheme the writer chose, or the desktop's with the setting "system".
    ApplicationAppearance appearance(*state, colourScheme);
    QObject::connect(state.get(), &AppState::viewedAuthorUsernameChanged, &application, [&state] {
        if (const auto& name = state->viewedAuthorUsername()) {
            Log::app().notice("showing the author page of " + *name);
        }
    });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, state.get(),
                     [&state](Qt::ApplicationState current) {
                         if (current == Qt::ApplicationActive) {
                             state->applicationDidBecomeActive();
                         }
                     });

    // Every quit first asks about a typed post and waits for every write on its way.
    views::QuitChecks quitChecks(*state,
                                 [&dashboard]() -> QWidget* { return dashboard->window(); });
    setQuitGuard([&quitChecks](bool mayAsk, std::function<void()> proceed) {
        quitChecks.check(mayAsk, std::move(proceed));
    });

    ShutdownWatchdog watchdog;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [&state, &watchdog] {
                         watchdog.arm();
                         state->shutdown();
                     });
    // Logging out may end the X connection, and with it the process, before aboutToQuit: the
    // open session is ended and written while the session manager still waits.
    // Where the session manager lets the writer be asked, a typed post is asked about as a
    // quit asks, and Keep Editing cancels the logout; every write on its way is waited for.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&state, &quitChecks](QSessionManager& manager) {
                         const bool mayAsk = manager.allowsInteraction();
                         if (!quitChecks.checkNow(mayAsk)) {
                             manager.cancel();
                             return;
                         }
                         if (mayAsk) {
                             manager.release();
                         }
                         endSessionAndFlush(*state);
                     });
    // A logout or shutdown through logind waits on its delay inhibitor until the same is done.
    LogindShutdownInhibitor logind([&state] { endSessionAndFlush(*state); });
    logind.start();

    // 6. The dashboard can open from now on, whether or not a tray or menu ever shows.
    TrayIcon tray(*state, TrayHostWatcher::forSession());
    const auto noteTray = [dashboard](bool available) { dashboard->setTrayMissing(!available); };
    noteTray(tray.isTrayAvailable());
    QObject::connect(&tray, &TrayIcon::trayAvailabilityChanged, &application, noteTray);
    // The flame and its text on the icon, the quick view on a click, the live menu.
    LiveTray live(*state, tray);
    state->installOpenDashboardAction();
    state->start();
    if (!hasArgument(arguments, "--autostart")) {
        state->showDashboard();
    } else if (!tray.isTrayAvailable()) {
        // Nothing to show the app by until a tray appears or Quorvane is launched again.
        Log::app().notice("started at login with no system tray: running hidden");
    }
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const QUrl url(QString::fromStdString(arguments[index]), QUrl::StrictMode);
        if (url.isValid() &&
            url.scheme().compare(QStringLiteral("quorvane"), Qt::CaseInsensitive) == 0) {
            state->handleDeepLink(url);
        }
    }

    const int status = QApplication::exec();
    setQuitGuard({});
    // The state, its containers, databases and request threads go before the application
    // object, whose destructor then ends the thread pools.
    state.reset();
    return status;
}
