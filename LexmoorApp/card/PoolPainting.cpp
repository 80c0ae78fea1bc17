#include "card/PoolPainting.h"

#include <QThread>
#include <QThreadPool>
#include <utility>

namespace lexmoor::app::card {

namespace {

// The pool to run a picture on; none when the caller runs on it already (or there is none),
// and the picture is then drawn where the caller is.
QThreadPool* poolFor() {
    QThreadPool* pool = QThreadPool::globalInstance();
    return pool == nullptr || pool->contains(QThread::currentThread()) ? nullptr : pool;
}

}  // namespace

void paintInPool(const std::function<void()>& paint) {
    // The task waits for its paint as it is destroyed.
    PoolTask task;
    task.start(paint);
}

PoolTask::~PoolTask() {
    wait();
}

void PoolTask::start(std::function<void()> paint) {
    wait();
    QThreadPool* pool = poolFor();
    if (pool == nullptr) {
        paint();
        return;
    }
    running_ = true;
    pool->start([this, paint = std::move(paint)]() mutable {
        paint();
        // What it holds goes before the owner may go on: after release() the pool's thread
        // touches nothing of the owner's.
        paint = nullptr;
        done_.release();
    });
}

void PoolTask::wait() {
    if (running_) {
        done_.acquire();
        running_ = false;
    }
}

}  // namespace lexmoor::app::card
