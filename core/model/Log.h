#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lexmoor {

enum class LogLevel { debug, info, notice, error, fault };

struct LogRecord {
    std::string_view subsystem;
    std::string_view category;
    LogLevel level;
    std::string_view message;
};

// Where log records go. The default writes to the systemd journal, or to standard error when
// no journal is reachable; tests install a capturing sink.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// One category of the engine's log. Messages must never carry a token, a password, document
// text or a document's name or path: counts and identifiers only.
class Logger {
  public:
    Logger(std::string_view subsystem, std::string_view category)
        : subsystem_(subsystem), category_(category) {}

    std::string_view subsystem() const noexcept { return subsystem_; }
    std::string_view category() const noexcept { return category_; }

    void debug(std::string_view message) const { log(LogLevel::debug, message); }
    void info(std::string_view message) const { log(LogLevel::info, message); }
    void notice(std::string_view message) const { log(LogLevel::notice, message); }
    void error(std::string_view message) const { log(LogLevel::error, message); }
    void fault(std::string_view message) const { log(LogLevel::fault, message); }
    void log(LogLevel level, std::string_view message) const;

  private:
    std::string_view subsystem_;
    std::string_view category_;
};

namespace Log {

inline constexpr std::string_view kSubsystem = "com.quorvane.app";

const Logger& app();
const Logger& tracking();
const Logger& database();
const Logger& permissions();
const Logger& integrations();
const Logger& statistics();
// `export` is a keyword, hence the underscore.
const Logger& export_();
const Logger& account();

// Replaces the process-wide sink; nullptr restores the default. Returns the previous sink.
std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);

// The journal sink when a journal is reachable, else the standard-error sink.
std::shared_ptr<LogSink> makeDefaultSink();

}  // namespace Log
}  // namespace lexmoor
