#pragma once

// Bit-for-bit comparison of planes, for the suites and fuzz targets that check the codec's
// arithmetic exactly. Free of GTest and Qt, so that every suite can use it.

#include <cstring>

#include "codec/plane.h"

namespace wavebench::test {

// Every value of the two planes has the same bits: +0 and -0 differ, as they would in a
// file, and so do NaNs of other payloads.
inline bool sameBits(const Plane& a, const Plane& b) {
    constexpr std::size_t kBytes = sizeof(float) * Plane::kSide * Plane::kSide;
    return std::memcmp(a.data(), b.data(), kBytes) == 0;
}

}  // namespace wavebench::test
