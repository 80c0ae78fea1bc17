#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <utility>

namespace lexmoor::app::community {

// Runs `handle(value)` on the main thread once `future` has a value, but only while
// `receiver` still exists. Qt 6.4 asserts that a continuation's context outlives its future
// (and is undefined without the assertion), so the continuation lives on the application
// object and checks the receiver itself: a view closed while its picture loads is left alone.
template <class T, class Handle>
void continueWhileAlive(QFuture<T> future, QObject* receiver, Handle handle) {
    future.then(QCoreApplication::instance(), [receiver = QPointer<QObject>(receiver),
                                               handle = std::move(handle)](const T& value) mutable {
        if (!receiver.isNull()) {
            handle(value);
        }
    });
}

}  // namespace lexmoor::app::community
