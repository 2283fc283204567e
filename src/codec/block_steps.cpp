#include "codec/block_steps.h"

#include "codec/block_rows.h"
#include "codec/codec_limits.h"

namespace wavebench {

namespace {

// Both steps refuse more than 76 x 76 blocks first, so every subscript below lies within
// 0..151 and the planes are read and written unchecked.
//
// The blocks are visited block row by block row, so that both planes are walked along
// their storage rows; m1 is only read and m2 only written, and each block's arithmetic is
// its own, so the order of the blocks does not change a bit of the result.
template <typename RowStep>
void toletWith(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr,
               RowStep step) {
    requireBlocks(w, h);
    if (w <= 0) return;
    const float threshold = pogr;
    for (int a = 0; a < h; ++a) {
        step(AnalysisBlockRow{m1.row(2 * a), m1.row(2 * a + 1), m2.row(a), m2.row(a) + w,
                              m2.row(h + a), m2.row(h + a) + w},
             threshold, static_cast<std::size_t>(w));
    }
}

template <typename RowStep>
void unletWith(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, RowStep step) {
    requireBlocks(w, h);
    if (w <= 0) return;
    for (int a = 0; a < h; ++a) {
        step(SynthesisBlockRow{m1.row(a), m1.row(a) + w, m1.row(h + a), m1.row(h + a) + w,
                               m2.row(2 * a), m2.row(2 * a + 1)},
             static_cast<std::size_t>(w));
    }
}

}  // namespace

void tolet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr) {
    toletWith(m1, m2, w, h, pogr, analyseBlockRow);
}

void unlet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h) {
    unletWith(m1, m2, w, h, synthesiseBlockRow);
}

void scalar::tolet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr) {
    toletWith(m1, m2, w, h, pogr,
              [](const AnalysisBlockRow& row, float threshold, std::size_t blocks) {
                  scalar::analyseBlocks(row, threshold, 0, blocks);
              });
}

void scalar::unlet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h) {
    unletWith(m1, m2, w, h, [](const SynthesisBlockRow& row, std::size_t blocks) {
        scalar::synthesiseBlocks(row, 0, blocks);
    });
}

}  // namespace wavebench
