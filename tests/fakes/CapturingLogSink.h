#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/Log.h"

namespace lexmoor::fakes {

// Keeps every record written to the engine's log, for tests to inspect. Installed for the
// lifetime of a Scope, which restores the previous sink on destruction.
class CapturingLogSink final : public LogSink {
  public:
    struct Entry {
        std::string subsystem;
        std::string category;
        LogLevel level;
        std::string message;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    void write(const LogRecord& record) override;

    // A copy, so the caller never reads while a logging thread appends.
    std::vector<Entry> entries() const;
    void clear();

    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        CapturingLogSink& sink() const { return *sink_; }

      private:
        std::shared_ptr<CapturingLogSink> sink_;
        std::shared_ptr<LogSink> previous_;
    };

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // guarded by mutex_
};

}  // namespace lexmoor::fakes
