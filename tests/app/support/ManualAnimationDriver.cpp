#include "app/support/ManualAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>

namespace lexmoor::testing {

ManualAnimationDriver::ManualAnimationDriver() {
    install();
}

ManualAnimationDriver::~ManualAnimationDriver() {
    uninstall();
}

void ManualAnimationDriver::start() {
    // Qt adds the driver's elapsed time to the moment it started it, so each run counts from 0.
    elapsed_ = 0;
    QAnimationDriver::start();
}

void ManualAnimationDriver::advance(qint64 milliseconds) {
    // Qt starts the driver for a newly started animation through a queued call; deliver it so
    // the first advance already counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    elapsed_ += milliseconds;
    advanceAnimation();
}

}  // namespace lexmoor::testing
