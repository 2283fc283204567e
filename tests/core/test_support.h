#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "codec/plane.h"

namespace wavebench::testing {

// The seed of every random test: WAVEBENCH_SEED replays a run, otherwise a fresh one is
// drawn and printed so that a failure can be replayed.
inline std::uint32_t testSeed() {
    static const std::uint32_t seed = [] {
        if (const char* text = std::getenv("WAVEBENCH_SEED"); text != nullptr && *text != '\0') {
            return static_cast<std::uint32_t>(std::stoul(text));
        }
        return static_cast<std::uint32_t>(std::random_device{}());
    }();
    return seed;
}

// A generator for one test: the run's seed mixed with a per-test salt, so tests do not
// share draws yet all replay from the one printed seed.
inline std::mt19937 seededGenerator(std::uint32_t salt) {
    const std::uint32_t seed = testSeed();
    std::cout << "[   seed   ] WAVEBENCH_SEED=" << seed << "\n";
    std::seed_seq sequence{seed, salt};
    return std::mt19937(sequence);
}

inline std::string seedNote() {
    return "replay with WAVEBENCH_SEED=" + std::to_string(testSeed());
}

// A value no codec step ever writes, to see which elements a step left alone.
inline constexpr float kUntouched = -999.0f;

inline void fillPlane(Plane& plane, float value) {
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) plane.set(x, y, value);
    }
}

// Whole-number samples within the working range, the values every exact round trip needs.
inline void fillWorkingRangeSamples(Plane& plane, int w, int h, std::mt19937& random) {
    std::uniform_int_distribution<int> level(16, 234);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) plane.set(x, y, static_cast<float>(level(random)));
    }
}

}  // namespace wavebench::testing
