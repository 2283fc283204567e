#include "codec/block_steps.h"

#include "codec/block_rows.h"
#include "codec/codec_limits.h"

namespace wavebench {

namespace {

// Both steps refuse more than 76 x 76 blocks first, so every subscript below lies within
// 0..151 and the planes are read and written unchecked.
//
// The blocks are visited block row by block row, so that both planes are walked along
// their storage rows; source is only read and target only written, and each block's
// arithmetic is its own, so the order of the blocks does not change a bit of the result.
template <typename RowStep>
void toletWith(const Plane& source, Plane& target, std::int16_t blocksAcross,
               std::int16_t blocksDown, std::int16_t threshold, RowStep step) {
    requireBlocks(blocksAcross, blocksDown);
    if (blocksAcross <= 0) return;
    const float rowThreshold = threshold;  // as the row kernels compare
    for (int blockRow = 0; blockRow < blocksDown; ++blockRow) {
        step(AnalysisBlockRow{source.row(2 * blockRow), source.row(2 * blockRow + 1),
                              target.row(blockRow), target.row(blockRow) + blocksAcross,
                              target.row(blocksDown + blockRow),
                              target.row(blocksDown + blockRow) + blocksAcross},
             rowThreshold, static_cast<std::size_t>(blocksAcross));
    }
}

template <typename RowStep>
void unletWith(const Plane& source, Plane& target, std::int16_t blocksAcross,
               std::int16_t blocksDown, RowStep step) {
    requireBlocks(blocksAcross, blocksDown);
    if (blocksAcross <= 0) return;
    for (int blockRow = 0; blockRow < blocksDown; ++blockRow) {
        step(SynthesisBlockRow{source.row(blockRow), source.row(blockRow) + blocksAcross,
                               source.row(blocksDown + blockRow),
                               source.row(blocksDown + blockRow) + blocksAcross,
                               target.row(2 * blockRow), target.row(2 * blockRow + 1)},
             static_cast<std::size_t>(blocksAcross));
    }
}

}  // namespace

void tolet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown,
           std::int16_t threshold) {
    toletWith(source, target, blocksAcross, blocksDown, threshold, analyseBlockRow);
}

void unlet(const Plane& source, Plane& target, std::int16_t blocksAcross, std::int16_t blocksDown) {
    unletWith(source, target, blocksAcross, blocksDown, synthesiseBlockRow);
}

void scalar::tolet(const Plane& source, Plane& target, std::int16_t blocksAcross,
                   std::int16_t blocksDown, std::int16_t threshold) {
    toletWith(source, target, blocksAcross, blocksDown, threshold,
              [](const AnalysisBlockRow& row, float rowThreshold, std::size_t blocks) {
                  scalar::analyseBlocks(row, rowThreshold, 0, blocks);
              });
}

void scalar::unlet(const Plane& source, Plane& target, std::int16_t blocksAcross,
                   std::int16_t blocksDown) {
    unletWith(source, target, blocksAcross, blocksDown,
              [](const SynthesisBlockRow& row, std::size_t blocks) {
                  scalar::synthesiseBlocks(row, 0, blocks);
              });
}

}  // namespace wavebench
