#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "codec/block_rows.h"
#include "codec/plane.h"
#include "codec/sample_rows.h"

namespace wavebench {

// The multi-level steps for regions whose sides are whole multiples of 2^levelCount (the
// window's always are). Then every level's blocks are exactly the previous level's
// averages, so each level reads those from a small buffer and writes its differences
// straight into the coefficient plane, with no work plane and no copy-back; the
// coefficients are those of the general procedures bit for bit.

inline bool wholeLevels(int w, int h, int levelCount) {
    if (levelCount < 1 || levelCount > 14 || w <= 0 || h <= 0) return false;
    const int divisor = 1 << levelCount;
    return w % divisor == 0 && h % divisor == 0;
}

// Averages of one level, at most 76 x 76, rows packed.
class LevelBuffers {
  public:
    // Every element is written before it is read, so none is cleared first (new[] without
    // an initialiser, as make_unique_for_overwrite does where the library has it).
    LevelBuffers() : first_(new float[kSize]), second_(new float[kSize]) {}
    float* current() { return first_.get(); }
    const float* previous() const { return second_.get(); }
    void next() { first_.swap(second_); }

  private:
    static constexpr std::size_t kSize = (Plane::kSide / 2) * (Plane::kSide / 2);
    std::unique_ptr<float[]> first_, second_;
};

// Level 1's sample rows 2a and 2a + 1 (2 * (w / 2) values each), and whether their every
// value is a whole level 0..255 (AnalysisBlockRow::whole follows from it).
struct SourceRowPair {
    const float* top;
    const float* bottom;
    bool whole;
};

// Forward: sourceRows(a) gives level 1's SourceRowPair for block row a. Every coefficient
// is written once, as it is final.
template <typename SourceRows>
void analysePyramid(SourceRows sourceRows, Plane& coefficients, int w, int h,
                    std::int16_t threshold, int levelCount) {
    const float rowThreshold = threshold;
    LevelBuffers buffers;
    // Level k's averages are whole multiples of 4^-k of level 1's values, so while those
    // are all whole levels 0..255, every value levels 1..7 read is a multiple of 2^-12
    // below 2^10 (AnalysisBlockRow::whole).
    bool allWhole = true;
    for (int level = 1; level <= levelCount; ++level) {
        const int blocksAcross = w >> level;
        const int blocksDown = h >> level;
        for (int a = 0; a < blocksDown; ++a) {
            SourceRowPair rows;
            if (level == 1) {
                rows = sourceRows(a);
                allWhole = allWhole && rows.whole;
            } else {
                rows = {buffers.previous() + 2 * a * 2 * blocksAcross,
                        buffers.previous() + (2 * a + 1) * 2 * blocksAcross,
                        allWhole && level <= 7};
            }
            float* average =
                level == levelCount ? coefficients.row(a) : buffers.current() + a * blocksAcross;
            analyseBlockRow({rows.top, rows.bottom, average, coefficients.row(a) + blocksAcross,
                             coefficients.row(blocksDown + a),
                             coefficients.row(blocksDown + a) + blocksAcross, rows.whole},
                            rowThreshold, static_cast<std::size_t>(blocksAcross));
        }
        buffers.next();
    }
    // Level k's coefficients are then whole multiples of 4^-k, averages and differences of
    // levels 0..255, so below 2^8 in size, and on the fine grid while k is at most 7.
    if (allWhole && levelCount <= 7) coefficients.vouchFineGrid(w, h);
}

// Inverse: levels levelCount down to 2 are rebuilt when it is made, level 1 a block row at a
// time, so its rows can go on at once to what needs them.
class SynthesisPyramid {
  public:
    SynthesisPyramid(const Plane& coefficients, int w, int h, int levelCount)
        : coefficients_(coefficients), w_(w), h_(h), levelCount_(levelCount) {
        // Coefficients on the fine grid keep every level's rebuilt values on it (they are
        // their sums and differences, held within 16..234), so one fact about the plane
        // covers every level (SynthesisBlockRow::whole). The transform vouches for it
        // where it can (Plane::vouchFineGrid); otherwise the plane is looked at, the
        // region's rows in one run, with the plane's columns beyond the region between
        // them: one call instead of one a row, and those columns hold nothing or
        // coefficients as well.
        if (h > 0 && !coefficients.vouchedFineGrid(w, h)) {
            whole_ =
                fineGridRow(coefficients.row(0), static_cast<std::size_t>(h - 1) * Plane::kSide +
                                                     static_cast<std::size_t>(w));
        }
        for (int level = levelCount; level >= 2; --level) {
            for (int a = 0; a < (h >> level); ++a) {
                float* top = buffers_.current() + 2 * a * 2 * (w >> level);
                rebuildBlockRow(level, a, top, top + 2 * (w >> level));
            }
            buffers_.next();
        }
    }

    // Level 1's rows 2a and 2a + 1, each w values.
    void firstLevel(int a, float* top, float* bottom) const { rebuildBlockRow(1, a, top, bottom); }

  private:
    void rebuildBlockRow(int level, int a, float* top, float* bottom) const {
        const int blocksAcross = w_ >> level;
        const int blocksDown = h_ >> level;
        const float* average =
            level == levelCount_ ? coefficients_.row(a) : buffers_.previous() + a * blocksAcross;
        synthesiseBlockRow(
            {average, coefficients_.row(a) + blocksAcross, coefficients_.row(blocksDown + a),
             coefficients_.row(blocksDown + a) + blocksAcross, top, bottom, whole_},
            static_cast<std::size_t>(blocksAcross));
    }

    const Plane& coefficients_;
    int w_, h_, levelCount_;
    bool whole_ = true;
    LevelBuffers buffers_;
};

}  // namespace wavebench
