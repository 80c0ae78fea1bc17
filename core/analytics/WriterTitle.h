#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The writer named from their history: when they write most, how they write, a two-word name,
// a one-line epithet and a rank by lifetime words. Made by WriterTitleBuilder.
struct WriterTitle {
    enum class TimeOfDay { dawn, morning, afternoon, evening, night };

    enum class Archetype {
        marathoner,
        keeper,
        wordsmith,
        veteran,
        architect,
        alchemist,
        sentinel,
        chronicler,
        wanderer,
        scribe,
        deepdiver,
        sprinter,
        weekender,
    };

    // Raw value (the case name) is also the rank's id.
    enum class Rank { wordling, wordsmith, scribe, kindler, ember, inferno };

    TimeOfDay timeOfDay = TimeOfDay::morning;
    Archetype archetype = Archetype::scribe;
    // System symbol name of the time of day.
    std::string symbol{};
    // Adjective, one space, noun.
    std::string name{};
    std::string epithet{};
    Rank rank = Rank::wordling;

    friend bool operator==(const WriterTitle&, const WriterTitle&) = default;
};

std::string_view symbol(WriterTitle::TimeOfDay timeOfDay);
const std::array<std::string_view, 4>& adjectives(WriterTitle::TimeOfDay timeOfDay);
// The adjective at seed modulo 4.
std::string_view adjective(WriterTitle::TimeOfDay timeOfDay, std::uint64_t seed);

std::string_view noun(WriterTitle::Archetype archetype);

// The last rank whose threshold is at or below the words; below 50,000 (negative included)
// is `wordling`.
WriterTitle::Rank rankForWords(std::int64_t words);
std::int64_t threshold(WriterTitle::Rank rank);
std::optional<WriterTitle::Rank> next(WriterTitle::Rank rank);
// 0 for the top rank or once the next threshold is reached; saturates rather than overflows.
std::int64_t wordsToNext(WriterTitle::Rank rank, std::int64_t words);
// 0 to 1 of the way from this rank's threshold to the next; 1 for the top rank.
double progress(WriterTitle::Rank rank, std::int64_t words);
std::string_view symbol(WriterTitle::Rank rank);
std::string_view id(WriterTitle::Rank rank);

template <>
struct EnumTable<WriterTitle::TimeOfDay> {
    using T = WriterTitle::TimeOfDay;
    static constexpr std::array entries{
        EnumEntry<T>{T::dawn, "dawn", "dawn"},
        EnumEntry<T>{T::morning, "morning", "morning"},
        EnumEntry<T>{T::afternoon, "afternoon", "afternoon"},
        EnumEntry<T>{T::evening, "evening", "evening"},
        EnumEntry<T>{T::night, "night", "night"},
    };
};

// The display text is the archetype's noun.
template <>
struct EnumTable<WriterTitle::Archetype> {
    using A = WriterTitle::Archetype;
    static constexpr std::array entries{
        EnumEntry<A>{A::marathoner, "marathoner", "Marathoner"},
        EnumEntry<A>{A::keeper, "keeper", "Keeper of the Flame"},
        EnumEntry<A>{A::wordsmith, "wordsmith", "Wordsmith"},
        EnumEntry<A>{A::veteran, "veteran", "Veteran"},
        EnumEntry<A>{A::architect, "architect", "Architect"},
        EnumEntry<A>{A::alchemist, "alchemist", "Alchemist"},
        EnumEntry<A>{A::sentinel, "sentinel", "Sentinel"},
        EnumEntry<A>{A::chronicler, "chronicler", "Chronicler"},
        EnumEntry<A>{A::wanderer, "wanderer", "Wanderer"},
        EnumEntry<A>{A::scribe, "scribe", "Scribe"},
        EnumEntry<A>{A::deepdiver, "deepdiver", "Deepdiver"},
        EnumEntry<A>{A::sprinter, "sprinter", "Sprinter"},
        EnumEntry<A>{A::weekender, "weekender", "Weekender"},
    };
};

template <>
struct EnumTable<WriterTitle::Rank> {
    using R = WriterTitle::Rank;
    static constexpr std::array entries{
        EnumEntry<R>{R::wordling, "wordling", "Wordling"},
        EnumEntry<R>{R::wordsmith, "wordsmith", "Wordsmith"},
        EnumEntry<R>{R::scribe, "scribe", "Scribe"},
        EnumEntry<R>{R::kindler, "kindler", "Kindler"},
        EnumEntry<R>{R::ember, "ember", "Ember"},
        EnumEntry<R>{R::inferno, "inferno", "Inferno"},
    };
};

}  // namespace lexmoor
