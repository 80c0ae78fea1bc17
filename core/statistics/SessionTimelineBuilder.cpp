#include "statistics/SessionTimelineBuilder.h"

#include <algorithm>
#include <cmath>

#include "model/TimeRange.h"
#include "statistics/NaNLastOrder.h"

namespace lexmoor::SessionTimelineBuilder {
namespace {

using Segment = SessionTimeline::Segment;

// Segments closer than this are one segment: the offsets are differences of doubles.
constexpr double kMergeTolerance = 0.001;

bool isMarkerType(ActivityEventType type) {
    return std::find(markerTypes.begin(), markerTypes.end(), type) != markerTypes.end();
}

bool contains(const std::vector<TimeRange>& ranges, Date date) {
    return std::any_of(ranges.begin(), ranges.end(), [date](const TimeRange& range) {
        return range.start <= date && date < range.end;
    });
}

// The stored ranges that are longer than zero. Only when none is left does a session that
// counted seconds without ranges get one range from its start: backward or empty ranges must
// not hide those seconds.
std::vector<TimeRange> usableRanges(const std::vector<TimeRange>& stored, double seconds,
                                    Date start, double totalDuration) {
    std::vector<TimeRange> ranges;
    for (const TimeRange& range : stored) {
        if (range.end > range.start) {
            ranges.push_back(range);
        }
    }
    if (ranges.empty() && seconds > 0 && totalDuration > 0) {
        ranges.emplace_back(start, start + std::min(totalDuration, seconds));
    }
    return ranges;
}

// Not positive (or NaN) gives 0, beyond the end gives the end.
double clampedOffset(double offset, double totalDuration) {
    if (!(offset > 0)) {
        return 0;
    }
    return offset > totalDuration ? totalDuration : offset;
}

bool within(Date date, Date start, Date end) {
    return start <= date && date <= end;
}

}  // namespace

SessionTimeline build(const Session& session, const std::vector<ActivityEvent>& events,
                      const std::vector<WordCountSnapshot>& snapshots, Date referenceDate) {
    const Date start = session.startedAt;
    const Date end = session.endedAt.value_or(referenceDate);

    SessionTimeline timeline;
    const double length = end - start;
    timeline.totalDuration = length > 0 ? length : 0;  // also catches NaN
    const double total = timeline.totalDuration;

    const auto active = usableRanges(session.activeRanges, session.activeSeconds, start, total);
    const auto focus = usableRanges(session.focusRanges, session.focusSeconds, start, total);

    std::vector<double> boundaries{0, total};
    for (const auto* ranges : {&active, &focus}) {
        for (const TimeRange& range : *ranges) {
            boundaries.push_back(clampedOffset(range.start - start, total));
            boundaries.push_back(clampedOffset(range.end - start, total));
        }
    }
    std::sort(boundaries.begin(), boundaries.end(), NaNLastLess{});

    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const double lo = boundaries[i];
        const double hi = boundaries[i + 1];
        if (!(lo < hi)) {
            continue;
        }
        // The ranges are tested unclamped, at the middle of the piece.
        const Date mid = start + (lo + hi) * 0.5;
        const Segment::Kind kind = contains(active, mid)  ? Segment::Kind::active
                                   : contains(focus, mid) ? Segment::Kind::focused
                                                          : Segment::Kind::paused;
        if (!timeline.segments.empty()) {
            Segment& last = timeline.segments.back();
            if (last.kind == kind &&
                std::fabs(last.startOffset + last.duration - lo) < kMergeTolerance) {
                last.duration = hi - last.startOffset;
                continue;
            }
        }
        timeline.segments.push_back(Segment{.kind = kind, .startOffset = lo, .duration = hi - lo});
    }

    // Every kept timestamp lies in [start, end], so none is NaN and `<` orders them.
    std::vector<const ActivityEvent*> markerEvents;
    for (const ActivityEvent& event : events) {
        if (isMarkerType(event.eventType) && within(event.timestamp, start, end)) {
            markerEvents.push_back(&event);
        }
    }
    std::stable_sort(
        markerEvents.begin(), markerEvents.end(),
        [](const ActivityEvent* a, const ActivityEvent* b) { return a->timestamp < b->timestamp; });
    for (const ActivityEvent* event : markerEvents) {
        timeline.markers.push_back({.offset = event->timestamp - start, .type = event->eventType});
    }

    std::vector<const WordCountSnapshot*> sampled;
    for (const WordCountSnapshot& snapshot : snapshots) {
        if (within(snapshot.timestamp, start, end)) {
            sampled.push_back(&snapshot);
        }
    }
    std::stable_sort(sampled.begin(), sampled.end(),
                     [](const WordCountSnapshot* a, const WordCountSnapshot* b) {
                         return a->timestamp < b->timestamp;
                     });
    for (const WordCountSnapshot* snapshot : sampled) {
        timeline.samples.push_back(
            {.offset = snapshot->timestamp - start, .wordCount = snapshot->wordCount});
    }

    timeline.startingWordCount = session.startingWordCount;
    timeline.endingWordCount = session.endingWordCount;
    // The stored change wins; the computed one is absent when either count is.
    timeline.netChange =
        session.netWordChange ? session.netWordChange : session.computedNetWordChange();
    return timeline;
}

}  // namespace lexmoor::SessionTimelineBuilder
