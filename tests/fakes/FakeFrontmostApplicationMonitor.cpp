#include "fakes/FakeFrontmostApplicationMonitor.h"

namespace lexmoor::fakes {

void FakeFrontmostApplicationMonitor::start() {
    if (running) {
        return;
    }
    running = true;
    ++startCount;
    if (front && callback_) {
        callback_(*front);
    }
}

void FakeFrontmostApplicationMonitor::stop() {
    if (running) {
        ++stopCount;
    }
    running = false;
}

void FakeFrontmostApplicationMonitor::bringToFront(const FrontmostApplicationInfo& info) {
    front = info;
    if (running && callback_) {
        callback_(info);
    }
}

}  // namespace lexmoor::fakes
