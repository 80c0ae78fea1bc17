#include "tracking/linux/FrontmostReportFilter.h"

namespace lexmoor {

std::optional<FrontmostApplicationInfo> FrontmostReportFilter::windowActivated(
    const FrontmostApplicationInfo& info) {
    deadline_.reset();
    const Key key{.bundleIdentifier = info.bundleIdentifier,
                  .processIdentifier = info.processIdentifier};
    if (lastReported_ == key) {
        return std::nullopt;
    }
    lastReported_ = key;
    return info;
}

void FrontmostReportFilter::noWindow(Clock::time_point now) {
    if (!deadline_) {  // the moment began at the first of several reports
        deadline_ = now + noWindowGrace_;
    }
}

std::optional<FrontmostApplicationInfo> FrontmostReportFilter::deadlineReached(
    Clock::time_point now) {
    if (!deadline_ || now < *deadline_) {
        return std::nullopt;
    }
    return windowActivated(noWindowInfo());
}

void FrontmostReportFilter::reset() {
    lastReported_.reset();
    deadline_.reset();
}

FrontmostApplicationInfo FrontmostReportFilter::noWindowInfo() {
    return {.bundleIdentifier = std::nullopt, .localizedName = "Unknown", .processIdentifier = 0};
}

}  // namespace lexmoor
