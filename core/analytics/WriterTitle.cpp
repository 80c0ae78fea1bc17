#include "analytics/WriterTitle.h"

#include "model/Numeric.h"

namespace lexmoor {

using TimeOfDay = WriterTitle::TimeOfDay;
using Rank = WriterTitle::Rank;

std::string_view symbol(TimeOfDay timeOfDay) {
    switch (timeOfDay) {
        case TimeOfDay::dawn:
            return "sunrise.fill";
        case TimeOfDay::morning:
            return "sun.max.fill";
        case TimeOfDay::afternoon:
            return "sun.haze.fill";
        case TimeOfDay::evening:
            return "sunset.fill";
        case TimeOfDay::night:
            break;
    }
    return "moon.stars.fill";
}

const std::array<std::string_view, 4>& adjectives(TimeOfDay timeOfDay) {
    static constexpr std::array<std::string_view, 4> dawn{"Dawnlit", "Firstlight", "Kindled",
                                                          "Morningtide"};
    static constexpr std::array<std::string_view, 4> morning{"Morning", "Sunlit", "Brightwater",
                                                             "Clear-eyed"};
    static constexpr std::array<std::string_view, 4> afternoon{"Noonday", "Gilded", "Highsun",
                                                               "Steady"};
    static constexpr std::array<std::string_view, 4> evening{"Evening", "Emberlight", "Duskbound",
                                                             "Ashfall"};
    static constexpr std::array<std::string_view, 4> night{"Nocturnal", "Mooncalled", "Starlit",
                                                           "Midnight"};
    switch (timeOfDay) {
        case TimeOfDay::dawn:
            return dawn;
        case TimeOfDay::morning:
            return morning;
        case TimeOfDay::afternoon:
            return afternoon;
        case TimeOfDay::evening:
            return evening;
        case TimeOfDay::night:
            break;
    }
    return night;
}

std::string_view adjective(TimeOfDay timeOfDay, std::uint64_t seed) {
    return adjectives(timeOfDay)[seed % 4];
}

std::string_view noun(WriterTitle::Archetype archetype) {
    return displayName(archetype);
}

namespace {

constexpr std::array<std::int64_t, 6> thresholds{0, 50'000, 200'000, 500'000, 1'000'000, 2'000'000};

std::size_t index(Rank rank) {
    return static_cast<std::size_t>(rank);
}

}  // namespace

Rank rankForWords(std::int64_t words) {
    Rank result = Rank::wordling;
    for (const auto& entry : EnumTable<Rank>::entries) {
        if (thresholds[index(entry.value)] <= words) {
            result = entry.value;
        }
    }
    return result;
}

std::int64_t threshold(Rank rank) {
    return thresholds[index(rank)];
}

std::optional<Rank> next(Rank rank) {
    if (rank == Rank::inferno) {
        return std::nullopt;
    }
    return static_cast<Rank>(index(rank) + 1);
}

std::int64_t wordsToNext(Rank rank, std::int64_t words) {
    const auto following = next(rank);
    if (!following) {
        return 0;
    }
    const std::int64_t remaining = saturatingSubtract(threshold(*following), words);
    return remaining < 0 ? 0 : remaining;
}

double progress(Rank rank, std::int64_t words) {
    const auto following = next(rank);
    if (!following) {
        return 1;
    }
    // Saturating keeps the sign right at the extremes, and the limits below absorb the rest.
    const double gained = static_cast<double>(saturatingSubtract(words, threshold(rank)));
    const double span = static_cast<double>(threshold(*following) - threshold(rank));
    const double fraction = gained / span;
    if (fraction < 0) {
        return 0;
    }
    return fraction > 1 ? 1 : fraction;
}

std::string_view symbol(Rank rank) {
    switch (rank) {
        case Rank::wordling:
            return "sparkles";
        case Rank::wordsmith:
            return "textformat";
        case Rank::scribe:
            return "pencil.and.scribble";
        case Rank::kindler:
            return "flame";
        case Rank::ember:
            return "flame.fill";
        case Rank::inferno:
            break;
    }
    return "flame.circle.fill";
}

std::string_view id(Rank rank) {
    return rawValue(rank);
}

}  // namespace lexmoor
