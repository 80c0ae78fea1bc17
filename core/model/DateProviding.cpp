#include "model/DateProviding.h"

#include <chrono>

namespace lexmoor {

Date SystemDateProvider::now() const {
    return Date::fromSystemClock(std::chrono::system_clock::now());
}

Date MutableDateProvider::now() const {
    std::lock_guard guard(lock_);
    return now_;
}

void MutableDateProvider::advance(double seconds) {
    std::lock_guard guard(lock_);
    now_ = now_.addingSeconds(seconds);
}

void MutableDateProvider::set(Date date) {
    std::lock_guard guard(lock_);
    now_ = date;
}

}  // namespace lexmoor
