#pragma once

#include <cstdint>

namespace wavebench {

// Sizes of the multi-level transforms, each rounded on its own from the full region
// (never from the previous level), ties to even: a width of 130 gives 65 blocks at
// level 1 but 32 (not 33) at level 2, since 130 / 4 = 32.5.

// 2^level as a 16-bit divisor: 2, 4, 8, ... for levels 1, 2, 3, ...
std::int16_t levelDivisor(int level);

// Block columns (or rows) of a level: round16(extent / divisor).
std::int16_t levelBlocks(std::int16_t extent, std::int16_t divisor);

// Columns (or rows) from 0 that one level's block step reads from its source plane:
// 2 * levelBlocks(extent, levelDivisor(level)). It can pass the extent by one (131 wide
// at level 1 reads 132 columns).
std::int16_t levelReach(std::int16_t extent, int level);

// Last column (or row) the synthesis copies back after the level with this divisor:
// round16(extent / (divisor / 2) - 1), the subtraction inside the rounding. For an extent
// that is not a multiple of the divisor it can reach one past what the level rebuilt.
std::int16_t copyBackLast(std::int16_t extent, std::int16_t divisor);

}  // namespace wavebench
