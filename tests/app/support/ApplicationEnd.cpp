// The test application ends once every test has run, as the app's own does when its main
// returns: its destructor waits for the global thread pool and ends the pools, timers and
// threads of the objects it owns (the picture loader's among them). Left alive, their threads
// would still be idling, or ending on their own, while the process exits.

#include <QCoreApplication>
#include <QEvent>

#include "support/EndOfRun.h"

namespace lexmoor::testing {
namespace {

[[maybe_unused]] const bool registered = [] {
    atEndOfRun([] {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete application;
        }
    });
    return true;
}();

}  // namespace
}  // namespace lexmoor::testing
