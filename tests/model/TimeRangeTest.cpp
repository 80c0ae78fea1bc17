#include "model/TimeRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "model/CalendarContext.h"
#include "model/CalendarTestSupport.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

using Pieces = std::vector<TimeRange::DayPiece>;
constexpr double kHour = 3'600.0;

TEST(TimeRange, DurationAndClamped) {
    struct Case {
        const char* name;
        TimeRange range;
        double duration;
        bool clampedPresent;
    };
    const Case cases[] = {
        {"forward", TimeRange(Date(100), Date(160.5)), 60.5, true},
        {"empty", TimeRange(Date(100), Date(100)), 0, false},
        {"backward", TimeRange(Date(160), Date(100)), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.range.duration(), c.duration);
        EXPECT_EQ(c.range.clamped().has_value(), c.clampedPresent);
        if (c.clampedPresent) {
            EXPECT_EQ(*c.range.clamped(), c.range);
        }
        if (!c.clampedPresent) {
            EXPECT_TRUE(c.range.splitByDay(calendarIn("UTC")).empty());
        }
    }
}

TEST(TimeRange, SplitAtMidnight) {
    const CalendarContext calendar = calendarIn("UTC");
    const TimeRange overnight(utc(2024, 5, 7, 22), utc(2024, 5, 8, 2));
    EXPECT_EQ(overnight.splitByDay(calendar),
              (Pieces{{utc(2024, 5, 7), TimeRange(utc(2024, 5, 7, 22), utc(2024, 5, 8))},
                      {utc(2024, 5, 8), TimeRange(utc(2024, 5, 8), utc(2024, 5, 8, 2))}}));

    const TimeRange wholeDay(utc(2024, 5, 7), utc(2024, 5, 8));
    EXPECT_EQ(wholeDay.splitByDay(calendar), (Pieces{{utc(2024, 5, 7), wholeDay}}));

    const TimeRange inside(utc(2024, 5, 7, 9), utc(2024, 5, 7, 17));
    EXPECT_EQ(inside.splitByDay(calendar), (Pieces{{utc(2024, 5, 7), inside}}));
}

TEST(TimeRange, DaylightSavingDaysGiveTheirOwnLength) {
    const CalendarContext calendar = calendarIn("America/New_York");
    struct Case {
        const char* name;
        Date dayStart;
        Date nextDayStart;
        double hours;
    };
    const Case cases[] = {
        {"spring forward", utc(2024, 3, 10, 5), utc(2024, 3, 11, 4), 23},
        {"fall back", utc(2024, 11, 3, 4), utc(2024, 11, 4, 5), 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeRange range(c.dayStart - 2 * kHour, c.nextDayStart + 2 * kHour);
        const Pieces pieces = range.splitByDay(calendar);
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[1],
                  (TimeRange::DayPiece{c.dayStart, TimeRange(c.dayStart, c.nextDayStart)}));
        EXPECT_EQ(pieces[1].range.duration(), c.hours * kHour);
        EXPECT_EQ(pieces[0].range.end, c.dayStart);
        EXPECT_EQ(pieces[2].range.start, c.nextDayStart);
    }
}

TEST(TimeRange, PiecesTileTheRange) {
    const CalendarContext calendar = calendarIn("America/Santiago");
    const TimeRange range(utc(2024, 3, 20, 17, 12, 5) + 0.5, utc(2024, 10, 2, 3, 3));
    const Pieces pieces = range.splitByDay(calendar);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().range.start, range.start);
    EXPECT_EQ(pieces.back().range.end, range.end);
    double total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& piece = pieces[i];
        EXPECT_GT(piece.range.duration(), 0);
        EXPECT_EQ(calendar.startOfDay(piece.range.start), piece.day);
        EXPECT_LE(piece.range.end, calendar.endOfDay(piece.day));
        if (i > 0) {
            EXPECT_EQ(piece.range.start, pieces[i - 1].range.end);
            EXPECT_EQ(piece.range.start, piece.day);
        }
        total += piece.range.duration();
    }
    EXPECT_NEAR(total, range.duration(), 1e-6);
}

// Two-hour ranges from every minute around a change that runs the date back: each piece
// is the part of the range that reads one day, so the earlier day gets two pieces where a
// range holds the minute of the later day. Cut at day ends alone, a range from the hour the
// date came back gave a backward piece and one starting before the range (10,799 s in all).
TEST(TimeRange, DateRunningBackCutsWhereTheDateChanges) {
    for (const testing::DateRunsBack& c : testing::kDatesRunningBack) {
        SCOPED_TRACE(c.zone);
        const CalendarContext calendar = calendarIn(c.zone);
        const TimeRange::DayPiece stretches[] = {
            {c.earlierStart(), TimeRange(c.earlierStart(), c.laterMidnight())},
            {c.laterMidnight(), TimeRange(c.laterMidnight(), c.change)},
            {c.earlierStart(), TimeRange(c.change, c.laterMidnightAgain())},
            {c.laterMidnight(), TimeRange(c.laterMidnightAgain(), c.laterEnd())},
        };
        for (Date start = c.change - 3 * kHour; start < c.change + 2 * kHour;
             start = start + 60.0) {
            SCOPED_TRACE(::testing::Message() << std::fixed << start.secondsSince1970());
            const TimeRange range(start, start + 2 * kHour);
            Pieces expected;
            for (const auto& stretch : stretches) {
                const Date from = std::max(range.start, stretch.range.start);
                const Date to = std::min(range.end, stretch.range.end);
                if (from < to) {
                    expected.push_back({stretch.day, TimeRange(from, to)});
                }
            }
            const Pieces pieces = range.splitByDay(calendar);
            ASSERT_EQ(pieces, expected);
            double total = 0;
            for (const auto& piece : pieces) {
                total += piece.range.duration();
            }
            ASSERT_EQ(total, 2 * kHour);
        }
    }
}

TEST(TimeRange, SplitStopsAtFiveThousandPieces) {
    const CalendarContext calendar = calendarIn("UTC");
    const Date start = utc(2000, 1, 1, 12);
    const TimeRange range(start, start + 6'000 * 86'400.0);
    const Pieces pieces = range.splitByDay(calendar);
    ASSERT_EQ(pieces.size(), TimeRange::kMaximumPieceCount);
    // The last piece ends at the start of the 5,001st day touched, not at `end`.
    EXPECT_EQ(pieces.back().range.end, utc(2000, 1, 1) + 5'000 * 86'400.0);
}

TEST(TimeRange, ZonesCutAtDifferentInstants) {
    const TimeRange range(utc(2024, 5, 7, 12), utc(2024, 5, 8, 12));
    const Pieces utcPieces = range.splitByDay(calendarIn("UTC"));
    const Pieces tokyoPieces = range.splitByDay(calendarIn("Asia/Tokyo"));
    ASSERT_EQ(utcPieces.size(), 2u);
    ASSERT_EQ(tokyoPieces.size(), 2u);
    EXPECT_EQ(utcPieces[0].range.end, utc(2024, 5, 8));
    EXPECT_EQ(tokyoPieces[0].range.end, utc(2024, 5, 7, 15));
}

TEST(TimeRange, EqualityAndHash) {
    const TimeRange a(Date(1.5), Date(2.5));
    EXPECT_EQ(a, TimeRange(Date(1.5), Date(2.5)));
    EXPECT_NE(a, TimeRange(Date(1.5), Date(2.5000001)));
    EXPECT_NE(a, TimeRange(Date(2.5), Date(1.5)));
    const std::unordered_set<TimeRange> set{a, TimeRange(Date(1.5), Date(2.5)),
                                            TimeRange(Date(2.5), Date(1.5))};
    EXPECT_EQ(set.size(), 2u);
}

TEST(TimeRange, JsonRoundTripsInBothForms) {
    const TimeRange backward(Date(1'715'083'200.123456789), Date(1'715'000'000.5));
    const TimeRange decoded = json::decodeText<TimeRange>(json::encodeText(backward));
    EXPECT_EQ(decoded, backward);

    const TimeRange whole(utc(2024, 5, 7, 9), utc(2024, 5, 7, 10, 30));
    const std::string fileText = json::encodeText(whole, json::kFileOptions);
    EXPECT_EQ(fileText, R"({"end":"2024-05-07T10:30:00Z","start":"2024-05-07T09:00:00Z"})");
    EXPECT_EQ(json::decodeText<TimeRange>(fileText, json::kFileOptions), whole);
}

TEST(TimeRange, JsonRefusesIncompleteOrMistypedRecords) {
    const char* bad[] = {
        R"({"start": 100})",
        R"({"start": 100, "end": null})",
        R"({"start": 100, "end": "2024-05-07T10:30:00Z"})",
        R"({"start": true, "end": 200})",
        R"([100, 200])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(json::decodeText<TimeRange>(text), LexmoorError);
    }
    EXPECT_EQ(json::decodeText<TimeRange>(R"({"start": 100, "end": 200, "note": "x"})"),
              TimeRange(Date(100), Date(200)));
}

}  // namespace
}  // namespace lexmoor
