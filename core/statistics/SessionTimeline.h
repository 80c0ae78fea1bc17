#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ActivityEventType.h"
#include "model/EnumTable.h"

namespace lexmoor {

// One session laid out on an axis of seconds from its start: a gapless strip of segments,
// the events a reader cares about and the word-count samples. Made by
// SessionTimelineBuilder::build.
struct SessionTimeline {
    struct Segment {
        enum class Kind {
            active,   // inside an active range
            focused,  // inside a focus range but no active range
            paused,   // inside neither
        };

        Kind kind = Kind::paused;
        double startOffset = 0;
        double duration = 0;

        double endOffset() const { return startOffset + duration; }

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    struct Marker {
        double offset = 0;
        ActivityEventType type = ActivityEventType::sessionPaused;

        friend bool operator==(const Marker&, const Marker&) = default;
    };

    struct Sample {
        double offset = 0;
        std::int64_t wordCount = 0;

        friend bool operator==(const Sample&, const Sample&) = default;
    };

    // End minus start, never below 0.
    double totalDuration = 0;
    // In time order, covering 0 to totalDuration; neighbours never share a kind.
    std::vector<Segment> segments{};
    std::vector<Marker> markers{};
    std::vector<Sample> samples{};
    std::optional<std::int64_t> startingWordCount{};
    std::optional<std::int64_t> endingWordCount{};
    std::optional<std::int64_t> netChange{};

    double activeSeconds() const;
    double focusedSeconds() const;
    // The rest of the session, not a sum over the paused segments.
    double pausedSeconds() const;

    friend bool operator==(const SessionTimeline&, const SessionTimeline&) = default;
};

// The session ribbon labels the kinds itself.
template <>
struct EnumTable<SessionTimeline::Segment::Kind> {
    using Kind = SessionTimeline::Segment::Kind;
    static constexpr std::array entries{
        EnumEntry<Kind>{Kind::active, "active", ""},
        EnumEntry<Kind>{Kind::focused, "focused", ""},
        EnumEntry<Kind>{Kind::paused, "paused", ""},
    };
};

}  // namespace lexmoor
