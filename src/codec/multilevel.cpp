#include "codec/multilevel.h"

#include <memory>

#include "codec/block_steps.h"
#include "codec/codec_limits.h"
#include "codec/level_sizes.h"

namespace wavebench {

namespace {

// Callers have refused regions above 152 x 152 (requireLimits), hence unchecked access.
void copyRegion(const Plane& from, Plane& to, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) to.setUnchecked(x, y, from.atUnchecked(x, y));
    }
}

void requireLimits(std::int16_t w, std::int16_t h, std::int16_t countw) {
    requireRegion(w, h);
    requireLevelCount(countw);
}

}  // namespace

void ToManyWave(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                std::int16_t pogr, std::int16_t countw) {
    requireLimits(w, h, countw);
    // tolet must never read the plane it writes, so each level reads a snapshot.
    auto work = std::make_unique<Plane>();
    copyRegion(origin, *work, w, h);
    for (int level = 1; level <= countw; ++level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t hb = levelBlocks(h, divisor);
        const std::int16_t wb = levelBlocks(w, divisor);
        tolet(*work, nleted, wb, hb, pogr);
        // The whole region goes back, not only the averages: with sizes that are not
        // multiples of 2^level the next level may reach into this level's differences.
        copyRegion(nleted, *work, w, h);
    }
}

void UnManyWave(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                std::int16_t countw) {
    requireLimits(w, h, countw);
    auto work = std::make_unique<Plane>();
    copyRegion(nleted, *work, w, h);
    for (int level = countw; level >= 1; --level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t hb = levelBlocks(h, divisor);
        const std::int16_t wb = levelBlocks(w, divisor);
        unlet(*work, origin, wb, hb);
        // The rebuilt averages of the next finer level go back into the work plane's
        // corner; the bounds are rounded on their own and may take one row or column more,
        // but never more than h - 1 and w - 1, so they stay within the refused limits.
        const std::int16_t rowLast = copyBackLast(h, divisor);
        for (int y = 0; y <= rowLast; ++y) {
            const std::int16_t columnLast = copyBackLast(w, divisor);
            for (int x = 0; x <= columnLast; ++x)
                work->setUnchecked(x, y, origin.atUnchecked(x, y));
        }
    }
}

}  // namespace wavebench
