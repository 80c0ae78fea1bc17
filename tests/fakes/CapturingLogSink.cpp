#include "fakes/CapturingLogSink.h"

namespace lexmoor::fakes {

void CapturingLogSink::write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{std::string(record.subsystem), std::string(record.category),
                             record.level, std::string(record.message)});
}

std::vector<CapturingLogSink::Entry> CapturingLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void CapturingLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

CapturingLogSink::Scope::Scope()
    : sink_(std::make_shared<CapturingLogSink>()), previous_(Log::setSink(sink_)) {}

CapturingLogSink::Scope::~Scope() {
    Log::setSink(previous_);
}

}  // namespace lexmoor::fakes
