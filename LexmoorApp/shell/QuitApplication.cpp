#include "shell/QuitApplication.h"

#include <QCoreApplication>

namespace lexmoor::app {

void quitApplication() {
    QCoreApplication::exit(0);
}

}  // namespace lexmoor::app
