#include "services/Achievement.h"

#include <algorithm>
#include <string_view>

#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"

namespace lexmoor {

namespace {

std::string format(double value, const GroupedNumberFormatter& numbers) {
    return numbers.format(roundedInteger(value));
}

// The unit after the figure it counts: "1 project", "2 synced sprints".
std::string_view unitNoun(AchievementUnit unit, double figure) {
    const std::string_view plural = displayName(unit);
    const std::int64_t count = roundedInteger(figure);
    switch (unit) {
        case AchievementUnit::words:
            return text::noun(count, "word", plural);
        case AchievementUnit::days:
            return text::noun(count, "day", plural);
        case AchievementUnit::sessions:
            return text::noun(count, "session", plural);
        case AchievementUnit::projects:
            return text::noun(count, "project", plural);
        case AchievementUnit::synced:
            return text::noun(count, "synced sprint", plural);
    }
    return plural;
}

struct CatalogueEntry {
    std::string_view id;
    std::string_view title;
    std::string_view detail;
    std::int64_t threshold;
    AchievementUnit unit;
    std::string_view symbol;
    // Which measure counts; the synced sprints come from the caller.
    enum class Measure {
        lifetimeNetWords,
        writingDays,
        totalSessions,
        longestStreak,
        completedProjects,
        syncedSprints
    } measure;
};

using Measure = CatalogueEntry::Measure;

constexpr CatalogueEntry kCatalogue[] = {
    {"first1k", "First 1,000 words", "Write your first thousand words", 1000,
     AchievementUnit::words, "text.book.closed", Measure::lifetimeNetWords},
    {"10k", "10,000 words", "Reach 10,000 lifetime words", 10000, AchievementUnit::words,
     "books.vertical", Measure::lifetimeNetWords},
    {"100k", "100,000 words", "Reach 100,000 lifetime words", 100000, AchievementUnit::words,
     "book", Measure::lifetimeNetWords},
    {"1m", "One million words", "Reach one million lifetime words", 1000000, AchievementUnit::words,
     "star", Measure::lifetimeNetWords},
    {"days100", "100 writing days", "Write on 100 days", 100, AchievementUnit::days, "calendar",
     Measure::writingDays},
    {"sessions100", "100 sessions", "Complete 100 writing sessions", 100, AchievementUnit::sessions,
     "clock", Measure::totalSessions},
    {"streak30", "30-day streak", "Write for 30 consecutive days", 30, AchievementUnit::days,
     "flame", Measure::longestStreak},
    {"project1", "First completed project", "Mark a project complete", 1, AchievementUnit::projects,
     "checkmark.seal", Measure::completedProjects},
    {"buddySprint", "Sprint in sync", "Complete a synchronized sprint with a friend", 1,
     AchievementUnit::synced, "person.2.fill", Measure::syncedSprints},
};

std::int64_t measure(Measure which, const LifetimeStatistics& lifetime,
                     std::int64_t syncedSprints) {
    switch (which) {
        case Measure::lifetimeNetWords:
            return lifetime.lifetimeNetWords;
        case Measure::writingDays:
            return lifetime.writingDays;
        case Measure::totalSessions:
            return lifetime.totalSessions;
        case Measure::longestStreak:
            return lifetime.longestStreak;
        case Measure::completedProjects:
            return lifetime.completedProjects;
        case Measure::syncedSprints:
            return std::max<std::int64_t>(syncedSprints, 0);
    }
    return 0;
}

}  // namespace

double Achievement::progress() const {
    if (!(threshold > 0)) {
        return 0;
    }
    return std::clamp(currentValue / threshold, 0.0, 1.0);
}

std::string Achievement::currentText(const GroupedNumberFormatter& numbers) const {
    return format(currentValue, numbers);
}

std::string Achievement::targetText(const GroupedNumberFormatter& numbers) const {
    return format(threshold, numbers);
}

std::string Achievement::progressText(const GroupedNumberFormatter& numbers) const {
    return currentText(numbers) + " / " + targetText(numbers) + " " +
           std::string(unitNoun(unit, threshold));
}

std::optional<std::string> Achievement::remainingText(const GroupedNumberFormatter& numbers) const {
    if (isUnlocked || !(currentValue < threshold)) {
        return std::nullopt;
    }
    const double remaining = threshold - currentValue;
    return format(remaining, numbers) + " " + std::string(unitNoun(unit, remaining)) + " to go";
}

std::vector<Achievement> achievementCatalogue(const LifetimeStatistics& lifetime,
                                              std::int64_t syncedSprints) {
    std::vector<Achievement> result;
    result.reserve(std::size(kCatalogue));
    for (const CatalogueEntry& entry : kCatalogue) {
        const std::int64_t value = measure(entry.measure, lifetime, syncedSprints);
        result.push_back(Achievement{.id = std::string(entry.id),
                                     .title = std::string(entry.title),
                                     .detail = std::string(entry.detail),
                                     .isUnlocked = value >= entry.threshold,
                                     .currentValue = static_cast<double>(value),
                                     .threshold = static_cast<double>(entry.threshold),
                                     .unit = entry.unit,
                                     .symbol = std::string(entry.symbol)});
    }
    return result;
}

}  // namespace lexmoor
