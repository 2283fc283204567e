#pragma once

#include <cstdint>

#include "codec/plane.h"

namespace wavebench {

// One level of the forward transform. Each 2 x 2 block (i, a) of m1's 2w x 2h region
// becomes its average and three differences, written into four quadrants of m2:
//
//        x: 0 .. w-1             w .. 2w-1
//      +----------------------+----------------------------+
//  y:  | average              | average - bottom-left      |  0 .. h-1
//      |                      |   (right-hand coefficient) |
//      +----------------------+----------------------------+
//      | average - top-right  | average - bottom-right     |  h .. 2h-1
//      |  (lower coefficient) |   (diagonal coefficient)   |
//      +----------------------+----------------------------+
//
// The crossing is deliberate: the right-hand quadrant holds the difference to the value
// below-left, the lower one the difference to the value above-right. A difference whose
// size is below pogr is stored as 0; averages are never thresholded. m1 and m2 must be
// different planes; w and h above 76 are refused.
void tolet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr);

// One level of the inverse transform: rebuilds every 2 x 2 block of m2's 2w x 2h region
// from the four quadrants of m1 and holds each value within 16..234.
void unlet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h);

namespace scalar {
// The same steps one block at a time: the reference the row kernels are checked against.
void tolet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr);
void unlet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h);
}  // namespace scalar

}  // namespace wavebench
