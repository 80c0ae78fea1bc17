#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexmoor {

// Interleaved waves, a hue and a name that the writer card draws as a strand. Made by
// WriterDNABuilder from the identity seed and inputs.
struct WriterDNA {
    struct Wave {
        // 0.25 to below 0.85.
        double amplitude = 0;
        // Cycles along the strand, 0.8 to below 3.4.
        double frequency = 0;
        // Radians, not reduced to one turn.
        double phase = 0;
        // 2 to below 11.6.
        double thickness = 0;

        friend bool operator==(const Wave&, const Wave&) = default;
    };

    std::uint64_t seed = 0;
    // 3, 4 or 5 waves.
    std::vector<Wave> waves{};
    // Fraction of the colour circle, 0 to below 1.
    double hue = 0;
    bool isSymmetric = false;
    std::string name{};

    friend bool operator==(const WriterDNA&, const WriterDNA&) = default;
};

}  // namespace lexmoor
