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
void copyRegion(const Plane& from, Plane& to, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) to.setUnchecked(x, y, from.atUnchecked(x, y));
    }
}

void requireLimits(std::int16_t w, std::int16_t h, std::int16_t countw) {
    requireRegion(w, h);
    requireLevelCount(countw);
}

// The general procedures, for any region within a plane, with the block step given.
template <typename Tolet>
void toManyWaveWith(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                    std::int16_t pogr, std::int16_t countw, Tolet step) {
    // tolet must never read the plane it writes, so each level reads a snapshot.
    auto work = std::make_unique<Plane>();
    copyRegion(origin, *work, w, h);
    for (int level = 1; level <= countw; ++level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t hb = levelBlocks(h, divisor);
        const std::int16_t wb = levelBlocks(w, divisor);
        step(*work, nleted, wb, hb, pogr);
        // The next level reads the work plane only in x < its reach, y < its reach, so
        // that part of the region goes back, not only the averages: with sizes that are
        // not multiples of 2^level it may reach into this level's differences. The rest
        // of the region is never read again, and after the last level nothing is (the
        // work plane is discarded), so the coefficients are those of a copy of the whole
        // region after every level, bit for bit.
        if (level < countw) {
            copyRegion(nleted, *work, std::min(w, levelReach(w, level + 1)),
                       std::min(h, levelReach(h, level + 1)));
        }
    }
}

template <typename Unlet>
void unManyWaveWith(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                    std::int16_t countw, Unlet step) {
    auto work = std::make_unique<Plane>();
    copyRegion(nleted, *work, w, h);
    for (int level = countw; level >= 1; --level) {
        const std::int16_t divisor = levelDivisor(level);
        const std::int16_t hb = levelBlocks(h, divisor);
        const std::int16_t wb = levelBlocks(w, divisor);
        step(*work, origin, wb, hb);
        // After level 1 the work plane is discarded, so nothing goes back.
        if (level == 1) break;
        // The rebuilt averages of the next finer level go back into the work plane's
        // corner; the bounds are rounded on their own and may take one row or column more,
        // but never more than h - 1 and w - 1, so they stay within the refused limits.
        // Of that, only what the next level reads (x, y below its reach) is copied: the
        // copy-back areas grow level by level, so an element outside the next level's
        // reach is copied again, with the same value, before any level reads it.
        const int rowReach = levelReach(h, level - 1);
        const int columnReach = levelReach(w, level - 1);
        const int rowLast = std::min<int>(copyBackLast(h, divisor), rowReach - 1);
        for (int y = 0; y <= rowLast; ++y) {
            const int columnLast = std::min<int>(copyBackLast(w, divisor), columnReach - 1);
            for (int x = 0; x <= columnLast; ++x)
                work->setUnchecked(x, y, origin.atUnchecked(x, y));
        }
    }
}

}  // namespace

void ToManyWave(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                std::int16_t pogr, std::int16_t countw) {
    requireLimits(w, h, countw);
    if (&origin != &nleted && wholeLevels(w, h, countw)) {
        analysePyramid(
            [&origin](int a) {
                return SourceRowPair{origin.row(2 * a), origin.row(2 * a + 1), false};
            },
            nleted, w, h, pogr, countw);
        return;
    }
    toManyWaveWith(origin, nleted, w, h, pogr, countw, tolet);
}

void UnManyWave(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                std::int16_t countw) {
    requireLimits(w, h, countw);
    if (&origin != &nleted && wholeLevels(w, h, countw)) {
        const SynthesisPyramid pyramid(nleted, w, h, countw);
        for (int a = 0; a < h / 2; ++a)
            pyramid.firstLevel(a, origin.row(2 * a), origin.row(2 * a + 1));
        return;
    }
    unManyWaveWith(nleted, origin, w, h, countw, unlet);
}

void scalar::ToManyWave(const Plane& origin, Plane& nleted, std::int16_t w, std::int16_t h,
                        std::int16_t pogr, std::int16_t countw) {
    requireLimits(w, h, countw);
    toManyWaveWith(origin, nleted, w, h, pogr, countw, scalar::tolet);
}

void scalar::UnManyWave(const Plane& nleted, Plane& origin, std::int16_t w, std::int16_t h,
                        std::int16_t countw) {
    requireLimits(w, h, countw);
    unManyWaveWith(nleted, origin, w, h, countw, scalar::unlet);
}

}  // namespace wavebench
