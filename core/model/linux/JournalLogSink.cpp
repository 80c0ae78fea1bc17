#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "model/Log.h"

namespace lexmoor {
namespace {

int priority(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return LOG_DEBUG;
        case LogLevel::info:
            return LOG_INFO;
        case LogLevel::notice:
            return LOG_NOTICE;
        case LogLevel::error:
            return LOG_ERR;
        case LogLevel::fault:
            return LOG_CRIT;
    }
    return LOG_NOTICE;
}

std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::notice:
            return "notice";
        case LogLevel::error:
            return "error";
        case LogLevel::fault:
            return "fault";
    }
    return "notice";
}

class JournalLogSink final : public LogSink {
  public:
    void write(const LogRecord& record) override {
        // Lengths are passed with %.*s so messages need no terminating copy; a message
        // holding a format directive is data, never a format.
        sd_journal_send(
            "MESSAGE=%.*s", static_cast<int>(record.message.size()), record.message.data(),
            "PRIORITY=%d", priority(record.level), "SYSLOG_IDENTIFIER=quorvane", "SUBSYSTEM=%.*s",
            static_cast<int>(record.subsystem.size()), record.subsystem.data(), "CATEGORY=%.*s",
            static_cast<int>(record.category.size()), record.category.data(), nullptr);
    }
};

class StandardErrorLogSink final : public LogSink {
  public:
    void write(const LogRecord& record) override {
        std::string line;
        line.reserve(record.message.size() + 48);
        line.append("quorvane[")
            .append(record.category)
            .append("] ")
            .append(levelName(record.level))
            .append(": ")
            .append(record.message)
            .push_back('\n');
        std::lock_guard lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

  private:
    std::mutex mutex_;
};

}  // namespace

std::shared_ptr<LogSink> Log::makeDefaultSink() {
    if (::access("/run/systemd/journal/socket", W_OK) == 0) {
        return std::make_shared<JournalLogSink>();
    }
    return std::make_shared<StandardErrorLogSink>();
}

}  // namespace lexmoor
