#pragma once

#include <QSemaphore>
#include <functional>

namespace lexmoor::app::card {

// Runs `paint` on a thread of Qt's global thread pool and waits for it to end.
//
// Qt's raster engine hands every fill of more than about a hundred spans (an antialiased shape
// a few dozen rows tall, a scaled image) to that pool in slices and waits for them, unless it
// already runs on one of the pool's threads. A moving card makes many such fills a frame, and
// each hand-over costs two thread switches: together they cost more CPU than the drawing they
// share. Run as one task on the pool, a frame costs one hand-over and draws its fills where
// it is.
//
// `paint` may draw only into images: widgets and their backing store belong to the GUI
// thread. The caller waits, so `paint` may read and update the caller's state.
void paintInPool(const std::function<void()>& paint);

// One picture drawn on the pool while its owner goes on: the next frame of a moving view is
// drawn between frames, so the frame's paint finds it done and nobody waits or wakes for it.
// Until wait() returns, the task may be reading anything `paint` refers to: the owner waits
// before it changes any of that, and before it reads what `paint` draws. Destroying the task
// waits for it. Used from one thread (the owner's).
class PoolTask {
  public:
    PoolTask() = default;
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;
    ~PoolTask();

    // Waits for the task before, then starts `paint` (on the caller's thread when the caller
    // already is a pool thread or there is no pool).
    void start(std::function<void()> paint);
    // Returns once no task runs.
    void wait();

  private:
    QSemaphore done_;
    bool running_ = false;
};

}  // namespace lexmoor::app::card
