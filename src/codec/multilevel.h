#pragma once

#include <cstdint>

#include "codec/plane.h"

namespace wavebench {

// Forward multi-level transform of the width x height region of samples into
// coefficients: levelCount block analysis levels, each on the averages the level before
// left in the top-left corner. With 128 x 128 samples and 2 levels the coefficients end up
// as
//
//    0       32      64                128
//  0 +-------+-------+------------------+
//    | avg 2 | R 2   |                  |
//  32+-------+-------+      R 1         |
//    | L 2   | D 2   |                  |
//  64+-------+-------+------------------+
//    |               |                  |
//    |      L 1      |      D 1         |
//    |               |                  |
// 128+---------------+------------------+
//
// (R right-hand, L lower, D diagonal coefficients of a level). Only coefficients changes.
// A region above 152 x 152 or a count above 14 is refused before any work.
void ToManyWave(const Plane& samples, Plane& coefficients, std::int16_t width, std::int16_t height,
                std::int16_t threshold, std::int16_t levelCount);

// Inverse multi-level transform of the coefficients into samples, from the coarsest level
// down; every rebuilt value lies in 16..234. Only samples changes. The same limits as
// ToManyWave apply.
void UnManyWave(const Plane& coefficients, Plane& samples, std::int16_t width, std::int16_t height,
                std::int16_t levelCount);

namespace scalar {
// The general procedures on the one-block-at-a-time steps, for every size: the reference
// the row kernels and the whole-level paths are checked against.
void ToManyWave(const Plane& samples, Plane& coefficients, std::int16_t width, std::int16_t height,
                std::int16_t threshold, std::int16_t levelCount);
void UnManyWave(const Plane& coefficients, Plane& samples, std::int16_t width, std::int16_t height,
                std::int16_t levelCount);
}  // namespace scalar

}  // namespace wavebench
