#include "shell/QtMainThreadExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace lexmoor::app {

QtMainThreadExecutor::QtMainThreadExecutor(QObject* context)
    : context_(context != nullptr ? context : QCoreApplication::instance()) {}

void QtMainThreadExecutor::post(Callback callback) {
    QObject* context = context_.data();
    if (context == nullptr || !callback) {
        return;
    }
    // A queued call on the context's thread: Qt drops it when the context is destroyed first.
    QMetaObject::invokeMethod(context, std::move(callback), Qt::QueuedConnection);
}

}  // namespace lexmoor::app
