/*
 * Derives a level's divisor, block count, reach and copy-back bound, dividing in double so that
 * round16 sees the halves.
 */
#include "codec/level_sizes.h"

#include <cmath>

#include "colour/rounding.h"

namespace wavebench {

std::int16_t levelDivisor(int level) {
    return round16(std::ldexp(1.0, level));
}

std::int16_t levelBlocks(std::int16_t extent, std::int16_t divisor) {
    return round16(static_cast<double>(extent) / static_cast<double>(divisor));
}

std::int16_t levelReach(std::int16_t extent, int level) {
    return static_cast<std::int16_t>(2 * levelBlocks(extent, levelDivisor(level)));
}

// For 131 and divisor 4, 65.5 - 1 = 64.5 gives 64; rounding before subtracting would give 65.
std::int16_t copyBackLast(std::int16_t extent, std::int16_t divisor) {
    return round16(static_cast<double>(extent) / (static_cast<double>(divisor) / 2) - 1);
}

}  // namespace wavebench
