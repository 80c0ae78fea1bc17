#include "store/StoreFailureLog.h"

#include <string>
#include <utility>

#include "model/NumberText.h"

namespace lexmoor {
namespace {

// The case as its message prefix names it, without the separator.
std::string_view caseName(LexmoorError::Case errorCase) {
    std::string_view name = LexmoorError::prefix(errorCase);
    if (name.ends_with(": ")) {
        name.remove_suffix(2);
    }
    return name;
}

}  // namespace

StoreFailureLog::StoreFailureLog(const Logger& logger, std::shared_ptr<const DateProviding> clock)
    : logger_(logger), clock_(std::move(clock)) {}

void StoreFailureLog::report(std::string_view operation, const LexmoorError& error) {
    const Date now = clock_->now();
    std::uint64_t leftOut = 0;
    {
        std::lock_guard lock(lock_);
        ++failures_;
        if (lastLoggedAt_ && now >= *lastLoggedAt_ && now - *lastLoggedAt_ < kInterval) {
            ++notLogged_;
            return;
        }
        lastLoggedAt_ = now;
        leftOut = std::exchange(notLogged_, 0);
    }
    std::string message = "Store failure (";
    message.append(operation).append("): ").append(caseName(error.errorCase()));
    if (leftOut > 0) {
        message += "; " + text::fromUnsigned(leftOut) + " more since the last report";
    }
    logger_.error(message);
}

std::uint64_t StoreFailureLog::failures() const {
    std::lock_guard lock(lock_);
    return failures_;
}

}  // namespace lexmoor
