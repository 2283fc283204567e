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
#include <random>

#include "codec/plane.h"
#include "colour/colour_word.h"
#include "colour/pane.h"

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

}  // namespace wavebench::testing
