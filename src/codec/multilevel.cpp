#include "codec/multilevel.h"

#include <algorithm>
#include <memory>

#include "codec/block_steps.h"
#include "codec/codec_limits.h"
#include "codec/level_sizes.h"
#include "codec/pyramid.h"

namespace wavebench {

namespace {

// Callers have refused regions above 152 x 152 (requireLimits), hence unchecked access.
void copyRegion(const Plane& from, Plane& to, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) to.setUnchecked(x, y, from.atUnchecked(x, y));
    }
}

void requireLimits(std::int16_t width, std::int16_t height, std::int16_t levelCount) {
    requireRegion(width, height);
    requireLevelCount(levelCount);
}

// The general procedures, for any region within a plane, with the block step given.
template <typename Tolet>
void toManyWaveWith(const Plane& samples, Plane& coefficients, std::int16_t width,
                    std::int16_t height, std::int16_t threshold, std::int16_t levelCount,
                    Tolet step) {
    // tolet must never read the plane it writes, so each level reads a snapshot.
    auto work = std::make_unique<Plane>();
    copyRegion(samples, *work, width, height);
    for (int level = 1; level <= levelCount; ++level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t blocksDown = levelBlocks(height, divisor);
        const std::int16_t blocksAcross = levelBlocks(width, divisor);
        step(*work, coefficients, blocksAcross, blocksDown, threshold);
        // The next level reads the work plane only in x < its reach, y < its reach, so
        // that part of the region goes back, not only the averages: with sizes that are
        // not multiples of 2^level it may reach into this level's differences. The rest
        // of the region is never read again, and after the last level nothing is (the
        // work plane is discarded), so the coefficients are those of a copy of the whole
        // region after every level, bit for bit.
        if (level < levelCount) {
            copyRegion(coefficients, *work, std::min(width, levelReach(width, level + 1)),
                       std::min(height, levelReach(height, level + 1)));
        }
    }
}

template <typename Unlet>
void unManyWaveWith(const Plane& coefficients, Plane& samples, std::int16_t width,
                    std::int16_t height, std::int16_t levelCount, Unlet step) {
    auto work = std::make_unique<Plane>();
    copyRegion(coefficients, *work, width, height);
    for (int level = levelCount; level >= 1; --level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t blocksDown = levelBlocks(height, divisor);
        const std::int16_t blocksAcross = levelBlocks(width, divisor);
        step(*work, samples, blocksAcross, blocksDown);
        // After level 1 the work plane is discarded, so nothing goes back.
        if (level == 1) break;
        // The rebuilt averages of the next finer level go back into the work plane's
        // corner; the bounds are rounded on their own and may take one row or column more,
        // but never more than height - 1 and width - 1, so they stay within the limits.
        // Of that, only what the next level reads (x, y below its reach) is copied: the
        // copy-back areas grow level by level, so an element outside the next level's
        // reach is copied again, with the same value, before any level reads it.
        const int rowReach = levelReach(height, level - 1);
        const int columnReach = levelReach(width, level - 1);
        const int rowLast = std::min<int>(copyBackLast(height, divisor), rowReach - 1);
        for (int y = 0; y <= rowLast; ++y) {
            const int columnLast = std::min<int>(copyBackLast(width, divisor), columnReach - 1);
            for (int x = 0; x <= columnLast; ++x)
                work->setUnchecked(x, y, samples.atUnchecked(x, y));
        }
    }
}

}  // namespace

void ToManyWave(const Plane& samples, Plane& coefficients, std::int16_t width, std::int16_t height,
                std::int16_t threshold, std::int16_t levelCount) {
    requireLimits(width, height, levelCount);
    if (&samples != &coefficients && wholeLevels(width, height, levelCount)) {
        analysePyramid(
            [&samples](int blockRow) {
                return SourceRowPair{samples.row(2 * blockRow), samples.row(2 * blockRow + 1),
                                     false};
            },
            coefficients, width, height, threshold, levelCount);
        return;
    }
    toManyWaveWith(samples, coefficients, width, height, threshold, levelCount, tolet);
}

void UnManyWave(const Plane& coefficients, Plane& samples, std::int16_t width, std::int16_t height,
                std::int16_t levelCount) {
    requireLimits(width, height, levelCount);
    if (&samples != &coefficients && wholeLevels(width, height, levelCount)) {
        const SynthesisPyramid pyramid(coefficients, width, height, levelCount);
        for (int blockRow = 0; blockRow < height / 2; ++blockRow)
            pyramid.firstLevel(blockRow, samples.row(2 * blockRow), samples.row(2 * blockRow + 1));
        return;
    }
    unManyWaveWith(coefficients, samples, width, height, levelCount, unlet);
}

void scalar::ToManyWave(const Plane& samples, Plane& coefficients, std::int16_t width,
                        std::int16_t height, std::int16_t threshold, std::int16_t levelCount) {
    requireLimits(width, height, levelCount);
    toManyWaveWith(samples, coefficients, width, height, threshold, levelCount, scalar::tolet);
}

void scalar::UnManyWave(const Plane& coefficients, Plane& samples, std::int16_t width,
                        std::int16_t height, std::int16_t levelCount) {
    requireLimits(width, height, levelCount);
    unManyWaveWith(coefficients, samples, width, height, levelCount, scalar::unlet);
}

}  // namespace wavebench
