#include "model/Log.h"

#include <mutex>

namespace lexmoor {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by sinkMutex(); records hold a reference so a sink replaced mid-write stays alive.
std::shared_ptr<LogSink>& currentSink() {
    static std::shared_ptr<LogSink> sink = Log::makeDefaultSink();
    return sink;
}

}  // namespace

void Logger::log(LogLevel level, std::string_view message) const {
    std::shared_ptr<LogSink> sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink->write(LogRecord{subsystem_, category_, level, message});
    }
}

namespace Log {

// Function-local statics: created once on first use, safely from any thread.
const Logger& app() {
    static const Logger logger(kSubsystem, "app");
    return logger;
}
const Logger& tracking() {
    static const Logger logger(kSubsystem, "tracking");
    return logger;
}
const Logger& database() {
    static const Logger logger(kSubsystem, "database");
    return logger;
}
const Logger& permissions() {
    static const Logger logger(kSubsystem, "permissions");
    return logger;
}
const Logger& integrations() {
    static const Logger logger(kSubsystem, "integrations");
    return logger;
}
const Logger& statistics() {
    static const Logger logger(kSubsystem, "statistics");
    return logger;
}
const Logger& export_() {
    static const Logger logger(kSubsystem, "export");
    return logger;
}
const Logger& account() {
    static const Logger logger(kSubsystem, "account");
    return logger;
}

std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink) {
    if (!sink) {
        sink = makeDefaultSink();
    }
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}

}  // namespace Log
}  // namespace lexmoor
