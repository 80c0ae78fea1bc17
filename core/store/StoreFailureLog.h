#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>

#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Log.h"

namespace lexmoor {

// How every owner of store reads and writes meets a failure of the store: the store's own
// error (LexmoorError, any case) is caught and logged, anything else passes through. A store
// that keeps failing would otherwise write a line at every refresh or tick, so an owner logs
// at most one line per kInterval seconds of its clock; that line names the operation and the
// error's case (never the message, which may quote stored values) and counts the failures
// left out since the previous line. A clock set back starts a new interval.
//
// Safe to use from any thread; each owner keeps its own.
class StoreFailureLog {
  public:
    static constexpr double kInterval = 60.0;

    StoreFailureLog(const Logger& logger, std::shared_ptr<const DateProviding> clock);

    StoreFailureLog(const StoreFailureLog&) = delete;
    StoreFailureLog& operator=(const StoreFailureLog&) = delete;

    // Runs `body`; the store's error gives `fallback` (and is recorded).
    template <class Body, class Result>
    Result attempt(std::string_view operation, Body&& body, Result fallback) {
        try {
            return body();
        } catch (const LexmoorError& error) {
            report(operation, error);
        }
        return fallback;
    }

    // Runs `body`, which returns nothing; false when the store's error stopped it.
    template <class Body>
    requires std::is_void_v<std::invoke_result_t<Body&>>
    bool attempt(std::string_view operation, Body&& body) {
        try {
            body();
            return true;
        } catch (const LexmoorError& error) {
            report(operation, error);
            return false;
        }
    }

    // Records a failure caught by the caller itself. `operation` says what was being done
    // ("store the open session", "period totals"): a fixed text, never a name or a path.
    void report(std::string_view operation, const LexmoorError& error);

    // The failures recorded so far, logged or left out.
    std::uint64_t failures() const;

  private:
    const Logger& logger_;
    const std::shared_ptr<const DateProviding> clock_;
    mutable std::mutex lock_;
    std::uint64_t failures_ = 0;        // guarded by lock_
    std::uint64_t notLogged_ = 0;       // guarded by lock_
    std::optional<Date> lastLoggedAt_;  // guarded by lock_
};

}  // namespace lexmoor
