#pragma once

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

}  // namespace lexmoor::app::card
