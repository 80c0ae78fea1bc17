#pragma once

#include <QObject>
#include <QPointer>

#include "tracking/MainThreadExecutor.h"

namespace lexmoor::app {

// Posts onto the Qt event loop of the thread `context` lives in (the application object by
// default, so the main thread). Callbacks run in the order posted; once `context` is gone,
// nothing posted runs. Callable from any thread.
class QtMainThreadExecutor final : public MainThreadExecutor {
  public:
    explicit QtMainThreadExecutor(QObject* context = nullptr);

    void post(Callback callback) override;

  private:
    // Set at construction and only read afterwards; QPointer's reads are thread-safe.
    const QPointer<QObject> context_;
};

}  // namespace lexmoor::app
