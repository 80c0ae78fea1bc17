#include "shell/QuitApplication.h"

#include <QCoreApplication>
#include <utility>

namespace lexmoor::app {

namespace {

QuitGuard& installedGuard() {
    static QuitGuard guard;
    return guard;
}

void runGuarded(bool mayAsk) {
    const auto exit = [] { QCoreApplication::exit(0); };
    if (!installedGuard()) {
        exit();
        return;
    }
    installedGuard()(mayAsk, exit);
}

}  // namespace

void setQuitGuard(QuitGuard guard) {
    installedGuard() = std::move(guard);
}

void quitApplication() {
    runGuarded(true);
}

void endApplication() {
    runGuarded(false);
}

}  // namespace lexmoor::app
