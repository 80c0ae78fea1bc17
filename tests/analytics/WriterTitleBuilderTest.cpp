#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "analytics/WriterIdentityInputs.h"
#include "analytics/WriterTitle.h"
#include "analytics/WriterTitleBuilder.h"

namespace lexmoor {
namespace {

using Archetype = WriterTitle::Archetype;
using Rank = WriterTitle::Rank;
using TimeOfDay = WriterTitle::TimeOfDay;

constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();

const GroupedNumberFormatter english("en_US.UTF-8");

TEST(WriterTitleBuilder, PrimaryHourTakesLowestIndexOfPositivePeak) {
    auto withEntries = [](std::size_t size, std::vector<std::pair<std::size_t, std::int64_t>> at) {
        std::vector<std::int64_t> histogram(size, 0);
        for (const auto& [index, value] : at) {
            histogram[index] = value;
        }
        return histogram;
    };
    struct Case {
        const char* name;
        std::vector<std::int64_t> histogram;
        std::int64_t hour;
    };
    const Case cases[] = {
        {"empty", {}, 9},
        {"all zeros", withEntries(24, {}), 9},
        {"all negative", std::vector<std::int64_t>(24, -5), 9},
        {"tie goes to earlier", withEntries(24, {{7, 500}, {20, 500}}), 7},
        {"only last hour", withEntries(24, {{23, 1}}), 23},
        {"negative peak among zeros", withEntries(24, {{4, -3}}), 9},
        {"longer list has no bound", withEntries(30, {{27, 10}, {3, 9}}), 27},
        {"short list", {0, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriterTitleBuilder::primaryHour(c.histogram), c.hour);
    }
}

TEST(WriterTitleBuilder, NewWriterIsAMorningScribe) {
    struct Case {
        std::uint64_t seed;
        const char* name;
    };
    const Case cases[] = {
        {0, "Morning Scribe"},
        {4, "Morning Scribe"},  // seeds a multiple of 4 apart share the adjective
        {0xdd2a0db0d6809c70ULL, "Morning Scribe"},
        {0xcbf29ce484222325ULL, "Sunlit Scribe"},
        {3, "Clear-eyed Scribe"},
    };
    for (const bool emptyHistograms : {true, false}) {
        WriterIdentityInputs inputs;
        if (!emptyHistograms) {
            inputs.hourHistogram.assign(24, 0);
            inputs.weekdayHistogram.assign(7, 0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const WriterTitle title = WriterTitleBuilder::title(inputs, c.seed, english);
            EXPECT_EQ(title.timeOfDay, TimeOfDay::morning);
            EXPECT_EQ(title.symbol, "sun.max.fill");
            EXPECT_EQ(title.archetype, Archetype::scribe);
            EXPECT_EQ(title.name, c.name);
            EXPECT_EQ(title.epithet, "Every ember starts somewhere.");
            EXPECT_EQ(title.rank, Rank::wordling);
        }
    }
}

TEST(WriterTitleBuilder, TimeOfDayBands) {
    struct Case {
        std::int64_t hour;
        TimeOfDay timeOfDay;
    };
    const Case cases[] = {
        {int64Min, TimeOfDay::night}, {-1, TimeOfDay::night},   {0, TimeOfDay::night},
        {4, TimeOfDay::night},        {5, TimeOfDay::dawn},     {8, TimeOfDay::dawn},
        {9, TimeOfDay::morning},      {11, TimeOfDay::morning}, {12, TimeOfDay::afternoon},
        {16, TimeOfDay::afternoon},   {17, TimeOfDay::evening}, {20, TimeOfDay::evening},
        {21, TimeOfDay::night},       {23, TimeOfDay::night},   {24, TimeOfDay::night},
        {int64Max, TimeOfDay::night},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(WriterTitleBuilder::timeOfDay(c.hour), c.timeOfDay);
    }
    EXPECT_EQ(symbol(TimeOfDay::night), "moon.stars.fill");
    EXPECT_EQ(adjective(TimeOfDay::night, 0xffffffffffffffffULL), "Midnight");
}

TEST(WriterTitleBuilder, ArchetypeRulesApplyInOrder) {
    auto make = [](auto&& edit) {
        WriterIdentityInputs inputs;
        edit(inputs);
        return inputs;
    };
    using I = WriterIdentityInputs;
    struct Case {
        const char* name;
        WriterIdentityInputs inputs;
        Archetype archetype;
    };
    const Case cases[] = {
        {"three hours beats a 40-day streak", make([](I& i) {
             i.longestSessionSeconds = 10'800;
             i.longestStreak = 40;
         }),
         Archetype::marathoner},
        {"long average", make([](I& i) { i.averageWordsPerSession = 1'200; }),
         Archetype::marathoner},
        {"longest streak", make([](I& i) { i.longestStreak = 30; }), Archetype::keeper},
        {"current streak", make([](I& i) { i.currentStreak = 14; }), Archetype::keeper},
        {"many words", make([](I& i) { i.allTimeWords = 250'000; }), Archetype::wordsmith},
        {"dense", make([](I& i) { i.averageWordsPerSession = 900; }), Archetype::deepdiver},
        {"sprinter at exactly 45 minutes", make([](I& i) {
             i.sessions = 120;
             i.longestSessionSeconds = 2'700;
         }),
         Archetype::sprinter},
        {"2,701 seconds fails the sprinter rule", make([](I& i) {
             i.sessions = 120;
             i.longestSessionSeconds = 2'701;
         }),
         Archetype::chronicler},
        {"weekender", make([](I& i) {
             i.allTimeWords = 20'000;
             i.weekdayHistogram = {10, 0, 0, 0, 0, 0, 10};
         }),
         Archetype::weekender},
        {"veteran", make([](I& i) {
             i.sessions = 150;
             i.longestSessionSeconds = 5'000;
         }),
         Archetype::veteran},
        {"architect", make([](I& i) {
             i.sessions = 60;
             i.averageWordsPerSession = 600;
         }),
         Archetype::architect},
        {"alchemist", make([](I& i) { i.allTimeWords = 100'000; }), Archetype::alchemist},
        {"sentinel", make([](I& i) { i.longestStreak = 7; }), Archetype::sentinel},
        {"chronicler", make([](I& i) { i.sessions = 40; }), Archetype::chronicler},
        {"wanderer", make([](I& i) { i.sessions = 15; }), Archetype::wanderer},
        {"scribe", make([](I& i) { i.sessions = 14; }), Archetype::scribe},
        {"NaN figures match no rule", make([](I& i) {
             i.longestSessionSeconds = std::numeric_limits<double>::quiet_NaN();
             i.averageWordsPerSession = std::numeric_limits<double>::quiet_NaN();
         }),
         Archetype::scribe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriterTitleBuilder::archetype(c.inputs), c.archetype);
    }
}

TEST(WriterTitleBuilder, WeekendShare) {
    struct Case {
        std::vector<std::int64_t> histogram;
        double share;
    };
    const Case cases[] = {
        {{100, 0, 0, 0, 0, 0, 100}, 1.0},
        {{100, 100, 0, 0, 0, 0, 0}, 0.5},
        {{10, 10, 10, 10, 10, 10, 40}, 0.5},
        {{100, 0, 0, 0, 0, 100}, 0.0},  // six entries
        {{0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{-50, 10, 0, 0, 0, 0, 0}, 0.0},  // total not positive
        {{int64Max, int64Max, 0, 0, 0, 0, 0}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.histogram.size());
        EXPECT_EQ(WriterTitleBuilder::weekendShare(c.histogram), c.share);
    }
}

TEST(WriterTitleBuilder, Epithets) {
    auto titleOf = [](auto&& edit) {
        WriterIdentityInputs inputs;
        edit(inputs);
        return WriterTitleBuilder::title(inputs, 0, english).epithet;
    };
    using I = WriterIdentityInputs;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(titleOf([](I& i) {
                  i.currentStreak = 20;
                  i.longestStreak = 12;
              }),
              "A 20-day best, and still going.");
    EXPECT_EQ(titleOf([](I& i) { i.averageWordsPerSession = 912.5; }),
              "Dense sessions \u2014 913 words each.");
    EXPECT_EQ(titleOf([](I& i) {
                  i.longestSessionSeconds = 9'000;
                  i.averageWordsPerSession = 1'300;
              }),
              "Long, deep sessions \u2014 3h at the longest.");
    EXPECT_EQ(titleOf([nan](I& i) {
                  i.longestSessionSeconds = nan;
                  i.averageWordsPerSession = 1'300;
              }),
              "Long, deep sessions \u2014 0h at the longest.");
    EXPECT_EQ(titleOf([infinity](I& i) { i.longestSessionSeconds = infinity; }),
              "Long, deep sessions \u2014 9223372036854775807h at the longest.");
    EXPECT_EQ(titleOf([infinity](I& i) { i.averageWordsPerSession = infinity; }),
              "Long, deep sessions \u2014 0h at the longest.");
    EXPECT_EQ(titleOf([](I& i) { i.averageWordsPerSession = 1e300; }),
              "Long, deep sessions \u2014 0h at the longest.");
    EXPECT_EQ(titleOf([](I& i) { i.allTimeWords = 312'345; }), "312,345 words and counting.");
    EXPECT_EQ(titleOf([](I& i) {
                  i.sessions = 1'234;
                  i.longestSessionSeconds = 5'000;
              }),
              "1,234 sessions logged.");
    EXPECT_EQ(titleOf([](I& i) { i.sessions = 120; }), "120 quick sessions, always moving.");
    EXPECT_EQ(titleOf([](I& i) { i.sessions = 45; }), "45 sessions recorded.");
}

TEST(GroupedNumberFormatter, GroupsByTheInjectedLocale) {
    struct Case {
        const char* locale;
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", 12'345, "12.345"},
        {"en_US", 12'345, "12,345"},
        {"en_US.UTF-8@euro", -1'234'567, "-1,234,567"},
        {"C", 12'345, "12345"},
        {"", 12'345, "12345"},
        {"en_US", int64Min, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(GroupedNumberFormatter(c.locale).format(c.value), c.text);
    }
    WriterIdentityInputs inputs;
    inputs.allTimeWords = 312'345;
    EXPECT_EQ(WriterTitleBuilder::title(inputs, 0, GroupedNumberFormatter("de_DE.UTF-8")).epithet,
              "312.345 words and counting.");
}

TEST(WriterTitleRank, ThresholdsAndProgress) {
    struct Case {
        std::int64_t words;
        Rank rank;
    };
    const Case cases[] = {
        {int64Min, Rank::wordling}, {-1, Rank::wordling},       {49'999, Rank::wordling},
        {50'000, Rank::wordsmith},  {199'999, Rank::wordsmith}, {200'000, Rank::scribe},
        {500'000, Rank::kindler},   {1'000'000, Rank::ember},   {1'999'999, Rank::ember},
        {2'000'000, Rank::inferno}, {int64Max, Rank::inferno},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(rankForWords(c.words), c.rank);
    }
    EXPECT_EQ(wordsToNext(Rank::wordling, 49'999), 1);
    EXPECT_EQ(wordsToNext(Rank::ember, 2'500'000), 0);
    EXPECT_EQ(wordsToNext(Rank::inferno, 0), 0);
    EXPECT_EQ(wordsToNext(Rank::wordling, int64Min), int64Max);
    EXPECT_EQ(wordsToNext(Rank::kindler, int64Max), 0);
    EXPECT_EQ(progress(Rank::inferno, 0), 1.0);
    EXPECT_EQ(progress(Rank::wordling, 25'000), 0.5);
    EXPECT_EQ(progress(Rank::scribe, 100), 0.0);
    EXPECT_EQ(progress(Rank::wordling, int64Min), 0.0);
    EXPECT_EQ(progress(Rank::ember, int64Max), 1.0);

    EXPECT_EQ(next(Rank::wordling), Rank::wordsmith);
    EXPECT_EQ(next(Rank::inferno), std::nullopt);
    EXPECT_EQ(threshold(Rank::kindler), 500'000);
    EXPECT_EQ(symbol(Rank::scribe), "pencil.and.scribble");
    EXPECT_EQ(id(Rank::ember), "ember");
    EXPECT_EQ(displayName(Rank::inferno), "Inferno");
}

TEST(WriterTitle, RawValuesRoundTrip) {
    EXPECT_EQ(enumFromRaw<Archetype>("deepdiver"), Archetype::deepdiver);
    EXPECT_EQ(enumFromRaw<Archetype>("Deepdiver"), std::nullopt);
    EXPECT_EQ(enumFromRaw<TimeOfDay>("dawn"), TimeOfDay::dawn);
    EXPECT_EQ(enumFromRaw<TimeOfDay>("noon"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Rank>("inferno"), Rank::inferno);
    EXPECT_EQ(enumFromRaw<Rank>(""), std::nullopt);
    EXPECT_EQ(noun(Archetype::keeper), "Keeper of the Flame");
}

}  // namespace
}  // namespace lexmoor
