#pragma once

#include <cstdint>

#include "codec/plane.h"

namespace wavebench {

// Forward multi-level transform of origin's w x h region into nleted: countw block
// analysis levels, each on the averages the level before left in the top-left corner.
// With 128 x 128 samples and 2 levels nleted ends up as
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
// (R right-hand, L lower, D diagonal coefficients of a level). Only nleted changes.
// A region above 152 x 152 or a count above 14 is refused before any work.
void ToManyWave(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                std::int16_t pogr, std::int16_t countw);

// Inverse multi-level transform of nleted's coefficients into origin, from the coarsest
// level down; every rebuilt value lies in 16..234. Only origin changes. The same limits
// as ToManyWave apply.
void UnManyWave(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                std::int16_t countw);

namespace scalar {
// The general procedures on the one-block-at-a-time steps, for every size: the reference
// the row kernels and the whole-level paths are checked against.
void ToManyWave(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                std::int16_t pogr, std::int16_t countw);
void UnManyWave(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                std::int16_t countw);
}  // namespace scalar

}  // namespace wavebench
