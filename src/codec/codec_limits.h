#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "codec/plane.h"

namespace wavebench {

// A region or level count outside what a plane can hold; raised before any work starts.
class CodecLimitError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

inline constexpr int kMaxBlockSide = kMaxRegionSide / 2;
// 2^14 is the largest level divisor a 16-bit integer holds.
inline constexpr int kMaxLevelCount = 14;

void requireRegion(std::int16_t w, std::int16_t h);
void requireBlocks(std::int16_t w, std::int16_t h);
void requireLevelCount(std::int16_t levelCount);

}  // namespace wavebench
