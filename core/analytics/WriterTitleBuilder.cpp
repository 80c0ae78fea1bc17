#include "analytics/WriterTitleBuilder.h"

#include <algorithm>
#include <string>

#include "analytics/IdentitySeed.h"
#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor::WriterTitleBuilder {

namespace {

using Archetype = WriterTitle::Archetype;

std::string epithet(Archetype archetype, const WriterIdentityInputs& inputs,
                    const GroupedNumberFormatter& numbers) {
    switch (archetype) {
        case Archetype::marathoner:
            return "Long, deep sessions \u2014 " +
                   text::fromInteger(roundedInteger(inputs.longestSessionSeconds / 3600.0)) +
                   "h at the longest.";
        case Archetype::keeper:
            return "A " + text::fromInteger(std::max(inputs.currentStreak, inputs.longestStreak)) +
                   "-day best, and still going.";
        case Archetype::wordsmith:
            return numbers.format(inputs.allTimeWords) + " " +
                   std::string(text::noun(inputs.allTimeWords, "word", "words")) + " and counting.";
        case Archetype::veteran:
            return numbers.format(inputs.sessions) + " " +
                   std::string(text::noun(inputs.sessions, "session", "sessions")) + " logged.";
        case Archetype::architect:
            return "Builds long, deliberate sessions.";
        case Archetype::alchemist:
            return "Turns hours into pages.";
        case Archetype::sentinel:
            return "Keeps showing up, day after day.";
        case Archetype::chronicler:
            return numbers.format(inputs.sessions) + " " +
                   std::string(text::noun(inputs.sessions, "session", "sessions")) + " recorded.";
        case Archetype::wanderer:
            return "Still finding the way in.";
        case Archetype::scribe:
            return "Every ember starts somewhere.";
        case Archetype::deepdiver:
            return "Dense sessions \u2014 " +
                   text::counted(roundedInteger(inputs.averageWordsPerSession), "word", "words") +
                   " each.";
        case Archetype::sprinter:
            return numbers.format(inputs.sessions) + " quick " +
                   std::string(text::noun(inputs.sessions, "session", "sessions")) +
                   ", always moving.";
        case Archetype::weekender:
            return "Weekends are where the words land.";
    }
    return "Every ember starts somewhere.";
}

}  // namespace

WriterTitle title(const WriterIdentityInputs& inputs, std::uint64_t seed,
                  const GroupedNumberFormatter& numbers) {
    WriterTitle result;
    result.timeOfDay = timeOfDay(primaryHour(inputs.hourHistogram));
    result.symbol = std::string(symbol(result.timeOfDay));
    result.archetype = archetype(inputs);
    result.name =
        std::string(adjective(result.timeOfDay, seed)) + " " + std::string(noun(result.archetype));
    result.epithet = epithet(result.archetype, inputs, numbers);
    result.rank = rankForWords(inputs.allTimeWords);
    return result;
}

std::int64_t primaryHour(std::span<const std::int64_t> hourHistogram) {
    return peakHourOrMorning(hourHistogram);
}

WriterTitle::TimeOfDay timeOfDay(std::int64_t hour) {
    using T = WriterTitle::TimeOfDay;
    if (hour >= 5 && hour <= 8) {
        return T::dawn;
    }
    if (hour >= 9 && hour <= 11) {
        return T::morning;
    }
    if (hour >= 12 && hour <= 16) {
        return T::afternoon;
    }
    if (hour >= 17 && hour <= 20) {
        return T::evening;
    }
    return T::night;
}

Archetype archetype(const WriterIdentityInputs& in) {
    if (in.longestSessionSeconds >= 10'800) {
        return Archetype::marathoner;
    }
    if (in.averageWordsPerSession >= 1'200) {
        return Archetype::marathoner;
    }
    if (in.longestStreak >= 30) {
        return Archetype::keeper;
    }
    if (in.currentStreak >= 14) {
        return Archetype::keeper;
    }
    if (in.allTimeWords >= 250'000) {
        return Archetype::wordsmith;
    }
    if (in.averageWordsPerSession >= 900) {
        return Archetype::deepdiver;
    }
    if (in.sessions >= 100 && in.longestSessionSeconds <= 2'700) {
        return Archetype::sprinter;
    }
    if (in.allTimeWords >= 20'000 && weekendShare(in.weekdayHistogram) >= 0.5) {
        return Archetype::weekender;
    }
    if (in.sessions >= 150) {
        return Archetype::veteran;
    }
    if (in.sessions >= 60 && in.averageWordsPerSession >= 600) {
        return Archetype::architect;
    }
    if (in.allTimeWords >= 100'000) {
        return Archetype::alchemist;
    }
    if (in.longestStreak >= 7) {
        return Archetype::sentinel;
    }
    if (in.sessions >= 40) {
        return Archetype::chronicler;
    }
    if (in.sessions >= 15) {
        return Archetype::wanderer;
    }
    return Archetype::scribe;
}

double weekendShare(std::span<const std::int64_t> weekdayHistogram) {
    if (weekdayHistogram.size() != 7) {
        return 0;
    }
    // Summed saturating: the entries are outside figures and may be extreme.
    std::int64_t total = 0;
    for (const std::int64_t words : weekdayHistogram) {
        total = saturatingAdd(total, words);
    }
    if (total <= 0) {
        return 0;
    }
    const std::int64_t weekend = saturatingAdd(weekdayHistogram[0], weekdayHistogram[6]);
    return static_cast<double>(weekend) / static_cast<double>(total);
}

}  // namespace lexmoor::WriterTitleBuilder
