// Day boundaries around every change of offset from 2000 to 2030 in the zones where a local
// midnight is skipped or repeated, and in a dozen ordinary ones, checked against properties
// that need no reference: a day holds its instants, reads its own key, and a range cut by day
// is cut forward, within itself, into pieces that each read one day.

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/CalendarContext.h"
#include "model/CalendarTestSupport.h"
#include "model/TimeRange.h"

namespace lexmoor {
namespace {

using testing::utc;

constexpr double kMillisPerDay = 86'400'000.0;

struct Transition {
    double millis;
    std::int32_t offsetBefore;  // milliseconds, raw plus daylight saving
    std::int32_t offsetAfter;
};

std::unique_ptr<icu::BasicTimeZone> basicZone(const char* id) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    if (basic == nullptr) {
        return nullptr;
    }
    zone.release();
    return std::unique_ptr<icu::BasicTimeZone>(basic);
}

// The zone's changes of offset in [from, to), as ICU's own rules give them.
std::vector<Transition> transitions(const icu::BasicTimeZone& zone, Date from, Date to) {
    std::vector<Transition> result;
    icu::TimeZoneTransition transition;
    double cursor = from.secondsSince1970() * 1000.0;
    while (zone.getNextTransition(cursor, false, transition) &&
           transition.getTime() < to.secondsSince1970() * 1000.0) {
        cursor = transition.getTime();
        const icu::TimeZoneRule* before = transition.getFrom();
        const icu::TimeZoneRule* after = transition.getTo();
        const std::int32_t offsetBefore = before->getRawOffset() + before->getDSTSavings();
        const std::int32_t offsetAfter = after->getRawOffset() + after->getDSTSavings();
        if (offsetBefore != offsetAfter) {
            result.push_back(Transition{cursor, offsetBefore, offsetAfter});
        }
    }
    return result;
}

// Whether the wall clock skips or repeats a midnight at the change.
bool movesOverMidnight(const Transition& change) {
    const double wallBefore = change.millis + change.offsetBefore;
    const double wallAfter = change.millis + change.offsetAfter;
    const double low = std::min(wallBefore, wallAfter);
    const double high = std::max(wallBefore, wallAfter);
    const double nextMidnight = std::ceil(low / kMillisPerDay) * kMillisPerDay;
    return nextMidnight <= high;
}

const Date kFrom = utc(2000, 1, 1);
const Date kTo = utc(2031, 1, 1);

// Every zone ICU knows in which some change from 2000 to 2030 skips or repeats a midnight.
std::set<std::string> zonesMovingOverMidnight() {
    std::set<std::string> zones;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    if (U_FAILURE(status)) {
        return zones;
    }
    while (const char* id = ids->next(nullptr, status)) {
        const auto zone = basicZone(id);
        if (!zone) {
            continue;
        }
        for (const Transition& change : transitions(*zone, kFrom, kTo)) {
            if (movesOverMidnight(change)) {
                zones.insert(id);
                break;
            }
        }
    }
    return zones;
}

// Zones whose changes fall away from midnight, with whole, half and quarter hour offsets,
// both hemispheres, a negative daylight saving (Dublin) and half an hour's saving (Lord Howe).
const char* const kOrdinaryZones[] = {
    "Europe/Berlin",       "Europe/London",    "Europe/Dublin",    "America/New_York",
    "America/Denver",      "America/Halifax",  "Australia/Sydney", "Australia/Adelaide",
    "Australia/Lord_Howe", "Pacific/Auckland", "Pacific/Chatham",  "Asia/Jerusalem",
};

// What is wrong with the pieces of `range` (forward, inside it, each where the last ended,
// summing to it), or nothing.
const char* tilingFault(const TimeRange& range, const std::vector<TimeRange::DayPiece>& pieces) {
    Date cursor = range.start;
    double total = 0;
    for (const TimeRange::DayPiece& piece : pieces) {
        if (!(piece.range.start == cursor && piece.range.start < piece.range.end &&
              piece.range.end <= range.end)) {
            return "a piece out of place";
        }
        total += piece.range.duration();
        cursor = piece.range.end;
    }
    if (pieces.empty() || cursor != range.end || total != range.duration()) {
        return "pieces that do not cover the range";
    }
    return "";
}

// What is wrong at one instant, or nothing: its day holds it, the piece of `window` that holds
// it reads its day and starts that day where startOfDay does (so the start of day reads the
// same day), and, when `cut`, a range from it is cut into tiles.
const char* faultAt(const CalendarContext& calendar, Date instant, bool cut,
                    const std::vector<TimeRange::DayPiece>& window,
                    const std::vector<std::string>& windowKeys) {
    const Date start = calendar.startOfDay(instant);
    if (!(start <= instant && instant < calendar.endOfDay(instant))) {
        return "a day that does not hold its instant";
    }
    const std::string key = calendar.dayKey(instant);
    for (std::size_t i = 0; i < window.size(); ++i) {
        if (window[i].range.start <= instant && instant < window[i].range.end &&
            (windowKeys[i] != key || window[i].day != start)) {
            return "a piece or a start of day on another day";
        }
    }
    if (!cut) {
        return "";
    }
    const TimeRange range(instant, instant + 7'200.0);
    return tilingFault(range, range.splitByDay(calendar));
}

// Changes already swept, in whatever zone: zones that share rules (Argentina's provinces,
// Gaza and Hebron) share their changes, and each is swept once.
using Swept = std::set<std::tuple<double, std::int32_t, std::int32_t>>;

void sweepZone(const char* id, Swept& swept) {
    const auto zone = basicZone(id);
    ASSERT_NE(zone, nullptr) << id;
    const CalendarContext calendar(*zone, 1);
    for (const Transition& change : transitions(*zone, kFrom, kTo)) {
        if (!swept.emplace(change.millis, change.offsetBefore, change.offsetAfter).second) {
            continue;
        }
        const Date at(change.millis / 1000.0);
        // The whole window cut once; each instant must read the day of its piece.
        const TimeRange window(at - 7'201.0, at + 7'201.0);
        const std::vector<TimeRange::DayPiece> pieces = window.splitByDay(calendar);
        ASSERT_STREQ(tilingFault(window, pieces), "")
            << id << " around " << std::fixed << at.secondsSince1970();
        std::vector<std::string> keys;
        for (const TimeRange::DayPiece& piece : pieces) {
            keys.push_back(calendar.dayKey(piece.day));
        }
        // Where the date changes, or the clock does, a minute either side.
        std::vector<Date> changes{at};
        for (const TimeRange::DayPiece& piece : pieces) {
            changes.push_back(piece.range.start);
        }
        const auto nearChange = [&changes](Date instant) {
            return std::any_of(changes.begin(), changes.end(), [instant](Date change) {
                return std::fabs(instant - change) <= 60.0;
            });
        };
        const int step = movesOverMidnight(change) ? 1 : 10;
        std::vector<std::pair<Date, bool>> instants{{at - 0.001, true}};
        for (int minute = -120; minute <= 120; minute += step) {
            const Date instant = at + minute * 60.0;
            // Ranges from every fifth minute, and from each minute next to a change.
            instants.emplace_back(instant, minute % 5 == 0 || nearChange(instant));
        }
        for (const auto& [instant, cut] : instants) {
            const char* fault = faultAt(calendar, instant, cut, pieces, keys);
            if (*fault != '\0') {
                // A broken day reports once, not for each of its minutes.
                FAIL() << fault << " in " << id << " at " << std::fixed
                       << instant.secondsSince1970();
            }
        }
    }
}

TEST(DayBoundarySweep, ZonesWhoseMidnightIsSkippedOrRepeated) {
    const std::set<std::string> zones = zonesMovingOverMidnight();
    // The scan finds what it must: the zones known for such midnights are among them.
    for (const char* known : {"America/Havana", "America/Santiago", "America/Asuncion",
                              "Asia/Beirut", "America/Sao_Paulo", "Africa/Cairo", "Asia/Gaza",
                              "Asia/Amman", "America/St_Johns", "Atlantic/Azores"}) {
        EXPECT_TRUE(zones.count(known)) << known;
    }
    Swept swept;
    for (const std::string& id : zones) {
        sweepZone(id.c_str(), swept);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(DayBoundarySweep, OrdinaryZones) {
    Swept swept;
    for (const char* id : kOrdinaryZones) {
        sweepZone(id, swept);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace lexmoor
