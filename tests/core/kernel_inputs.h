#pragma once

// The inputs the row kernels are tested on against the scalar reference, natively
// (kernels_test.cpp, every Highway target) and in the WebAssembly build
// (tests/web/kernels_wasm_test.cpp): words and values of every kind, and the sizes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec/channels.h"
#include "codec/plane.h"
#include "codec/workbench_state.h"
#include "colour/colour_word.h"
#include "colour/pane.h"
#include "colour/ycbcr_synthesis_row.h"

namespace wavebench::testing {

// Pane words of every kind a pane can hold: grey words of any level a word fits, words
// the split paints, colours, the background, and any 32-bit word at all.
inline ColourWord anyWord(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return greyWord(std::uniform_int_distribution<int>(-32640, 32640)(random));
        case 1:
            return std::uniform_int_distribution<int>(0, 255)(random) << 8;
        case 2:
            return std::uniform_int_distribution<int>(-255, 255)(random) * 65536;
        case 3:
            return std::uniform_int_distribution<ColourWord>(0, 0xFFFFFF)(random);
        case 4: {
            constexpr std::array<ColourWord, 6> kEdges = {std::numeric_limits<ColourWord>::min(),
                                                          std::numeric_limits<ColourWord>::max(),
                                                          kBackgroundWord,
                                                          -1,
                                                          0,
                                                          greyWord(kGreyLevelLimit)};
            return kEdges[std::uniform_int_distribution<std::size_t>(0, kEdges.size() - 1)(random)];
        }
        default:
            return static_cast<ColourWord>(random());
    }
}

// Plane values of every kind: working-range levels, fractions of any size, special
// values (NaN, infinities, signed zeros, subnormals) and any 32-bit pattern.
inline float anyValue(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return static_cast<float>(std::uniform_int_distribution<int>(16, 234)(random));
        case 1:
            return std::uniform_real_distribution<float>(-300.0f, 300.0f)(random);
        case 2:
            return std::uniform_real_distribution<float>(-5e9f, 5e9f)(random);
        case 3: {
            constexpr std::array<float, 8> kSpecial = {std::numeric_limits<float>::quiet_NaN(),
                                                       std::numeric_limits<float>::infinity(),
                                                       -std::numeric_limits<float>::infinity(),
                                                       -0.0f,
                                                       0.0f,
                                                       1e-40f,
                                                       2147483648.0f,
                                                       -2147483904.0f};
            return kSpecial[std::uniform_int_distribution<std::size_t>(
                0, kSpecial.size() - 1)(random)];
        }
        case 4:
            return std::uniform_int_distribution<int>(-4, 4)(random) + 0.5f;
        default: {
            // memcpy rather than std::bit_cast, which emscripten's older library lacks.
            const auto bits = static_cast<std::uint32_t>(random());
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
}

inline void fillPane(Pane& pane, std::mt19937& random) {
    for (int y = 0; y < pane.height(); ++y) {
        for (ColourWord& word : pane.row(y)) word = anyWord(random);
    }
}

// Panes of one size are never assigned, only their words copied.
inline void copyWords(const Pane& from, Pane& to) {
    for (int y = 0; y < from.height(); ++y) {
        const auto words = from.row(y);
        std::copy(words.begin(), words.end(), to.row(y).begin());
    }
}

inline void fillPlane(Plane& plane, std::mt19937& random) {
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) plane.set(x, y, anyValue(random));
    }
}

// Every bit, except that one NaN stands for any other: which operand's sign and payload
// a sum of two NaNs carries is left open by IEEE 754, and the compiler may swap the
// operands of a sum, so not even two builds of the scalar code agree on them.
inline bool sameBits(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Sizes of every kind: 1 and other odd ones, the window's 128, multiples of 2^7 and of
// smaller powers, 129 and 150 as the general path has them, the plane's 152.
inline constexpr std::array<int, 16> kSides = {1,  2,   3,   7,   8,   16,  31,  64,
                                               96, 100, 128, 129, 131, 144, 150, 152};

inline int anySide(std::mt19937& random) {
    return kSides[std::uniform_int_distribution<std::size_t>(0, kSides.size() - 1)(random)];
}

// Red, green and blue rows as the split paints them (levels as words, green's times 256,
// blue's times 65536), visit(red, green, blue) for each: every combination of the working
// range's levels (a row of every red level for each green and blue), then levels at the
// edges of the kernels' fast paths, 2^15, 2^16 and beyond, as far as a word holds them.
template <typename Visit>
void forEachSplitRow(Visit visit) {
    std::vector<ColourWord> red, green, blue;
    const auto row = [&](const auto& reds, std::int32_t g, std::int32_t b) {
        red.assign(reds.begin(), reds.end());
        green.assign(red.size(), g * 256);
        blue.assign(red.size(), b * 65536);
        visit(red, green, blue);
    };
    std::vector<std::int32_t> working;
    for (std::int32_t level = kWorkingLow; level <= kWorkingHigh; ++level) working.push_back(level);
    for (std::int32_t g : working) {
        for (std::int32_t b : working) row(working, g, b);
    }
    constexpr std::array<std::int32_t, 18> kEdges = {
        0,      1,     -1,     234,   255,    256,    32767,   -32768,  65535,
        -65535, 65536, -65536, 65537, -65537, 131071, -131072, 8388607, -8388608};
    constexpr std::array<std::int32_t, 6> kBlueEdges = {0, 1, -1, 255, 32767, -32768};
    for (std::int32_t g : kEdges) {
        for (std::int32_t b : kBlueEdges) row(kEdges, g, b);
    }
    // Runs of levels across the working range's ends and beyond a byte, so that whole
    // vectors lie just inside, just outside or across each end: a fast path's range test
    // off by any amount meets levels whose sums it cannot hold.
    std::vector<std::int32_t> high, low;
    for (std::int32_t level = 200; level < 272; ++level) high.push_back(level);
    for (std::int32_t level = 0; level < 40; ++level) low.push_back(level);
    for (std::int32_t g : {16, 234, 235, 255, 256}) {
        for (std::int32_t b : {16, 234, 235, 255, 256}) row(high, g, b);
    }
    for (std::int32_t g : {15, 16, 255}) {
        for (std::int32_t b : {15, 16, 255}) row(low, g, b);
    }
}

// The colour rebuild of every level triple low..high, through the build's row kernel and
// the scalar reference: for each Y and Cb level a row of every Cr level, then
// agree(same, yLevel, cbLevel) with whether the two painted the same words; agree returns
// false to stop. The kernels' single-precision paths are exact only by the arguments
// beside them, which this checks level for level.
template <typename Agree>
void checkRebuildOfLevels(std::int32_t low, std::int32_t high, Agree agree) {
    std::vector<std::int32_t> y, cb, cr;
    for (std::int32_t level = low; level <= high; ++level) cr.push_back(level);
    const std::size_t n = cr.size();
    y.resize(n);
    cb.resize(n);
    std::vector<ColourWord> fast(4 * n), slow(4 * n);
    const auto rowOf = [&](std::vector<ColourWord>& words) {
        return RebuildRow{y.data(),
                          cb.data(),
                          cr.data(),
                          words.data(),
                          words.data() + n,
                          words.data() + 2 * n,
                          words.data() + 3 * n};
    };
    for (std::int32_t yLevel = low; yLevel <= high; ++yLevel) {
        for (std::int32_t cbLevel = low; cbLevel <= high; ++cbLevel) {
            std::fill(y.begin(), y.end(), yLevel);
            std::fill(cb.begin(), cb.end(), cbLevel);
            rebuildRow(rowOf(fast), n);
            scalar::rebuildPixels(rowOf(slow), 0, n);
            if (!agree(fast == slow, yLevel, cbLevel)) return;
        }
    }
}

// A workbench for the codec commands' round `round`: panes of any size (every fourth round
// not square) and any words, planes of any values, and field texts that are thresholds of
// any size in odd rounds, level counts 0..6 in even ones, with level counts 1..7.
inline std::unique_ptr<Workbench> anyCommandBench(std::mt19937& random, int round) {
    std::uniform_int_distribution<int> threshold(-32768, 32767);
    std::uniform_int_distribution<int> count(1, 7);
    const int side = anySide(random);
    auto bench = std::make_unique<Workbench>();
    bench->panes = Panes(side, round % 4 ? side : anySide(random));
    for (PaneId id : kAllPanes) fillPane(bench->panes[id], random);
    for (Plane& wave : bench->waves) fillPlane(wave, random);
    for (Channel channel : kChannels) {
        bench->settings[channel] = {
            std::to_string(round % 2 ? threshold(random) : count(random) - 1),
            std::to_string(count(random))};
    }
    return bench;
}

// A codec workbench (anyCommandBench) whose Y, Cb and Cr panes hold the levels 0..255 of a
// picture's channels, with one stray word or none in each (0 is level 0's word): what the
// transform sums in single precision, and the edges of it.
// The stray words of pictureLevelBench, one a round in turn: the first is level 0's word,
// so its rounds hold levels 0..255 alone.
inline constexpr std::array<ColourWord, 5> kPictureLevelStrays = {0, greyWord(256), greyWord(-1),
                                                                  255 * 256, greyWord(255) + 1};

inline std::unique_ptr<Workbench> pictureLevelBench(std::mt19937& random, int round) {
    std::uniform_int_distribution<int> level(0, 255);
    const auto& kStrays = kPictureLevelStrays;
    auto bench = anyCommandBench(random, round);
    for (Channel channel : kChannels) {
        Pane& pane = bench->panes[componentPane(channel)];
        for (int y = 0; y < pane.height(); ++y) {
            for (ColourWord& word : pane.row(y)) word = greyWord(level(random));
        }
        const ColourWord stray = kStrays[static_cast<std::size_t>(round) % kStrays.size()];
        pane.pset(round % pane.width(), (round * 7) % pane.height(), stray);
    }
    return bench;
}

// A codec workbench whose planes hold coefficients on the fine grid (scalar::onFineGrid:
// whole multiples of 2^-14 below 2^8), their extremes in every third round, with one stray
// value in each (0 and 1/32768 are on it and off it by a hair, 256 and NaN beyond it):
// what the restore sums in single precision once it has looked at the plane.
inline std::unique_ptr<Workbench> fineGridBench(std::mt19937& random, int round) {
    constexpr int kSteps = (1 << 22) - 1;  // 2^8 in steps of 2^-14, less one
    std::uniform_int_distribution<int> steps(-kSteps, kSteps);
    constexpr std::array<float, 4> kStrays = {0.0f, 1.0f / 32768, 256.0f,
                                              std::numeric_limits<float>::quiet_NaN()};
    auto bench = anyCommandBench(random, round);
    for (Plane& wave : bench->waves) {
        for (int y = 0; y < Plane::kSide; ++y) {
            for (int x = 0; x < Plane::kSide; ++x) {
                const int step = round % 3 == 0 ? (x + y) % 2 * 2 * kSteps - kSteps : steps(random);
                wave.set(x, y, static_cast<float>(step) / 16384.0f);
            }
        }
        wave.set(round % 5, round % 3, kStrays[static_cast<std::size_t>(round) % kStrays.size()]);
    }
    return bench;
}

}  // namespace wavebench::testing
