#include "app/support/ManualAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/QtTestApplication.h"

namespace lexmoor::testing {

namespace {

// Qt starts and stops its animation timers through queued calls, two rounds deep; delivering
// them makes a just-started animation part of the next advance.
void deliverQueuedStarts() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

}  // namespace

ManualAnimationDriver::ManualAnimationDriver() {
    // Queued calls need an application to be delivered through.
    qtTestApplication();
    // A stop Qt queued under the previous driver lands now, not in the middle of a test step.
    deliverQueuedStarts();
    install();
}

ManualAnimationDriver::~ManualAnimationDriver() {
    deliverQueuedStarts();
    uninstall();
}

// Qt adds the driver's elapsed time to the moment it started the driver (and restarts the count
// of its ticks then), so each run of the driver counts from 0.
void ManualAnimationDriver::start() {
    elapsed_ = 0;
    QAnimationDriver::start();
}

void ManualAnimationDriver::advance(qint64 milliseconds) {
    deliverQueuedStarts();
    elapsed_ += milliseconds;
    advanceAnimation();
}

}  // namespace lexmoor::testing
