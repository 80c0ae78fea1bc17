#include "statistics/SessionTimeline.h"

#include <algorithm>

namespace lexmoor {
namespace {

double secondsOf(const std::vector<SessionTimeline::Segment>& segments,
                 SessionTimeline::Segment::Kind kind) {
    double sum = 0;
    for (const auto& segment : segments) {
        if (segment.kind == kind) {
            sum += segment.duration;
        }
    }
    return sum;
}

}  // namespace

double SessionTimeline::activeSeconds() const {
    return secondsOf(segments, Segment::Kind::active);
}

double SessionTimeline::focusedSeconds() const {
    return secondsOf(segments, Segment::Kind::focused);
}

double SessionTimeline::pausedSeconds() const {
    return std::max(totalDuration - activeSeconds() - focusedSeconds(), 0.0);
}

}  // namespace lexmoor
