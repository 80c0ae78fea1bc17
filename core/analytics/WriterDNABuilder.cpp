#include "analytics/WriterDNABuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "analytics/IdentitySeed.h"

namespace lexmoor::WriterDNABuilder {

namespace {

// SplitMix64: a fixed, portable generator, so a seed gives the same DNA everywhere.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed ^ 0x0DDB1A5E5BAD5EEDULL) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 53 random bits scaled to [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_;  // owned by the one call that made the generator
};

}  // namespace

WriterDNA dna(std::uint64_t seed, const WriterIdentityInputs& inputs) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    SplitMix64 random(seed);

    const std::uint64_t count = 3 + random.next() % 3;
    const double peakHour = static_cast<double>(peakHourOrMorning(inputs.hourHistogram));
    const double streakFactor =
        0.6 + std::min(static_cast<double>(inputs.longestStreak) / 60.0, 1.0);

    WriterDNA result;
    result.waves.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        WriterDNA::Wave wave;
        // Draw order is part of the identity: amplitude, frequency, phase, thickness.
        wave.amplitude = 0.25 + 0.6 * random.unit();
        wave.frequency = 0.8 + 2.6 * random.unit();
        wave.phase = twoPi * (static_cast<double>(i) / static_cast<double>(count) +
                              (random.unit() + peakHour / 24.0));
        wave.thickness = 2.0 + random.unit() * 6.0 * streakFactor;
        result.waves.push_back(wave);
    }
    const double hue = peakHour / 24.0 + random.unit() * 0.15;
    result.hue = hue - std::floor(hue);
    result.name = std::string(names[random.next() % names.size()]);
    result.isSymmetric = random.next() % 2 == 0;
    result.seed = seed;
    return result;
}

}  // namespace lexmoor::WriterDNABuilder
