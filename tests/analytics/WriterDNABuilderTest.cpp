#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analytics/WriterDNA.h"
#include "analytics/WriterDNABuilder.h"
#include "analytics/WriterIdentityInputs.h"

namespace lexmoor {
namespace {

WriterIdentityInputs inputsWith(std::vector<std::int64_t> hours, std::int64_t longestStreak) {
    WriterIdentityInputs inputs;
    inputs.hourHistogram = std::move(hours);
    inputs.longestStreak = longestStreak;
    return inputs;
}

std::vector<std::int64_t> onlyHour(std::size_t hour) {
    std::vector<std::int64_t> hours(24, 0);
    hours[hour] = 120;
    return hours;
}

// Exact comparisons: the same seed must give the same bits on every machine and build.
TEST(WriterDNABuilder, SeedZeroNewWriterIsBitExact) {
    const WriterDNA dna = WriterDNABuilder::dna(0, inputsWith({}, 0));
    EXPECT_EQ(dna.seed, 0u);
    ASSERT_EQ(dna.waves.size(), 4u);
    EXPECT_EQ(dna.name, "Midnight Bloom");
    EXPECT_FALSE(dna.isSymmetric);
    EXPECT_EQ(dna.hue, 0x1.cffc64bf2ba3bp-2);
    const WriterDNA::Wave first{
        .amplitude = 0x1.15652f537fbc8p-1,
        .frequency = 0x1.9f4039269ff48p+1,
        .phase = 0x1.a313efe35ebedp+2,
        .thickness = 0x1.003c54b41df92p+1,
    };
    EXPECT_EQ(dna.waves[0], first);
    // i / n is a floating division: an integer one would drop a quarter turn here.
    EXPECT_EQ(dna.waves[1].phase, 0x1.ec1548d272410p+2);
    // The last wave's phase is not reduced to one turn.
    EXPECT_EQ(dna.waves[3].phase, 0x1.8ed15cae852abp+3);
    EXPECT_EQ(dna, WriterDNABuilder::dna(0, inputsWith({}, 0)));
}

TEST(WriterDNABuilder, LateNightWriterHueWraps) {
    const WriterDNA dna =
        WriterDNABuilder::dna(0xdd2a0db0d6809c70ULL, inputsWith(onlyHour(22), 45));
    ASSERT_EQ(dna.waves.size(), 3u);
    EXPECT_EQ(dna.hue, 0x1.9a4e412ea4240p-5);
    EXPECT_EQ(dna.waves[0].phase, 0x1.4e52973114071p+3);
    EXPECT_EQ(dna.waves[0].thickness, 0x1.fb04704fd1938p+1);
    EXPECT_EQ(dna.name, "Midnight Bloom");
    EXPECT_EQ(dna.seed, 0xdd2a0db0d6809c70ULL);
}

TEST(WriterDNABuilder, HistogramMovesOnlyPhasesHueAndStreakOnlyThickness) {
    for (std::uint64_t seed : {0ULL, 1ULL, 0xcbf29ce484222325ULL, 0xffffffffffffffffULL}) {
        SCOPED_TRACE(seed);
        const WriterDNA morning = WriterDNABuilder::dna(seed, inputsWith({}, 0));
        const WriterDNA evening = WriterDNABuilder::dna(seed, inputsWith(onlyHour(18), 0));
        const WriterDNA keeper = WriterDNABuilder::dna(seed, inputsWith({}, 60));
        ASSERT_EQ(morning.waves.size(), evening.waves.size());
        ASSERT_EQ(morning.waves.size(), keeper.waves.size());
        EXPECT_EQ(morning.name, evening.name);
        EXPECT_EQ(morning.isSymmetric, evening.isSymmetric);
        EXPECT_NE(morning.hue, evening.hue);
        for (std::size_t i = 0; i < morning.waves.size(); ++i) {
            EXPECT_EQ(morning.waves[i].amplitude, evening.waves[i].amplitude);
            EXPECT_EQ(morning.waves[i].frequency, evening.waves[i].frequency);
            EXPECT_NE(morning.waves[i].phase, evening.waves[i].phase);
            EXPECT_EQ(morning.waves[i].thickness, evening.waves[i].thickness);
            EXPECT_EQ(morning.waves[i].phase, keeper.waves[i].phase);
            EXPECT_GT(keeper.waves[i].thickness, morning.waves[i].thickness);
        }
        // A streak beyond 60 days thickens no further.
        EXPECT_EQ(WriterDNABuilder::dna(seed, inputsWith({}, 120)), keeper);
    }
}

TEST(WriterDNABuilder, FieldsStayInTheirRanges) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        for (std::int64_t streak : {std::int64_t{-5}, std::int64_t{0}, std::int64_t{60}}) {
            SCOPED_TRACE(seed);
            const WriterDNA dna = WriterDNABuilder::dna(seed * 0x9E3779B97F4A7C15ULL,
                                                        inputsWith(onlyHour(23), streak));
            EXPECT_GE(dna.waves.size(), 3u);
            EXPECT_LE(dna.waves.size(), 5u);
            EXPECT_GE(dna.hue, 0.0);
            EXPECT_LT(dna.hue, 1.0);
            const double thickest = streak >= 60 ? 11.6 : 5.6;
            for (const auto& wave : dna.waves) {
                EXPECT_GE(wave.amplitude, 0.25);
                EXPECT_LT(wave.amplitude, 0.85);
                EXPECT_GE(wave.frequency, 0.8);
                EXPECT_LT(wave.frequency, 3.4);
                EXPECT_LT(wave.thickness, thickest);
                EXPECT_GE(wave.thickness, 2.0);
            }
        }
    }
}

}  // namespace
}  // namespace lexmoor
