/*
 * Rejects sizes and level counts above the codec's limits by throwing CodecLimitError with the
 * offending value and the limit in its message. Only upper bounds are tested, so zero and negative
 * values pass.
 */
#include "codec/codec_limits.h"

namespace wavebench {

namespace {
std::string size(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}
std::string planeSize() {
    return size(kMaxRegionSide, kMaxRegionSide);
}
}  // namespace

void requireRegion(std::int16_t w, std::int16_t h) {
    if (w > kMaxRegionSide || h > kMaxRegionSide) {
        throw CodecLimitError("region " + size(w, h) + " exceeds the " + planeSize() + " plane");
    }
}

void requireBlocks(std::int16_t w, std::int16_t h) {
    // A block is two values wide, so this limit is half the region's, though the message quotes
    // the plane in values.
    if (w > kMaxBlockSide || h > kMaxBlockSide) {
        throw CodecLimitError(size(w, h) + " blocks exceed the " + planeSize() + " plane");
    }
}

void requireLevelCount(std::int16_t levelCount) {
    if (levelCount > kMaxLevelCount) {
        throw CodecLimitError("level count " + std::to_string(levelCount) + " exceeds " +
                              std::to_string(kMaxLevelCount));
    }
}

}  // namespace wavebench
