#include "card/PoolPainting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace lexmoor::app::card {

void paintInPool(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    pool->start([&] {
        paint();
        done.release();
    });
    done.acquire();
}

}  // namespace lexmoor::app::card
