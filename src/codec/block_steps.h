#pragma once

#include <cstdint>

#include "codec/plane.h"

namespace wavebench {

// One level of the forward transform. With w = blocksAcross and h = blocksDown, each 2 x 2
// block of source's 2w x 2h region becomes its average and three differences, written into
// four quadrants of target:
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
// size is below threshold is stored as 0; averages are never thresholded. source and
// target must be different planes; more than 76 blocks across or down are refused.
void tolet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown,
           std::int16_t threshold);

// One level of the inverse transform: rebuilds every 2 x 2 block of target's region of
// 2 blocksAcross x 2 blocksDown values from the four quadrants of source and holds each
// value within 16..234.
void unlet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown);

namespace scalar {
// The same steps one block at a time: the reference the row kernels are checked against.
void tolet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown,
           std::int16_t threshold);
void unlet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown);
}  // namespace scalar

}  // namespace wavebench
