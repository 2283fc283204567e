#pragma once

#include <cstdint>
#include <string>

#include "codec/plane.h"

namespace wavebench {

// Where a position of a coefficient plane sits in the layout a w x h transform of levelCount
// levels leaves: which quadrant of which level last wrote it (multilevel.h draws the
// layout, block_steps.h the quadrants of one level).
//
//   Averages   the block averages, left in the top-left corner
//   RightHand  average - bottom-left, beside the averages
//   Lower      average - top-right, below them
//   Diagonal   average - bottom-right, diagonally across
//
// A coarser level overwrites the averages of the one before, so a position belongs to the
// coarsest level whose four quadrants cover it. With sizes that are not multiples of
// 2^level a finer level's averages can stay where the next level does not reach, and a
// row or column of the region can lie beyond every level's reach: that is Outside, as is
// any position outside the region and every position when levelCount is below 1.
enum class Quadrant { Averages, RightHand, Lower, Diagonal, Outside };

struct CoefficientPlace {
    Quadrant quadrant = Quadrant::Outside;
    int level = 0;  // 1 for the finest level; 0 Outside

    bool isDetail() const {
        return quadrant == Quadrant::RightHand || quadrant == Quadrant::Lower ||
               quadrant == Quadrant::Diagonal;
    }
    bool operator==(const CoefficientPlace&) const = default;
};

CoefficientPlace coefficientPlace(int w, int h, int levelCount, int x, int y);

// The place in the words of the workbench (Russian, UTF-8), with the difference each detail
// quadrant holds: "разности справа, уровень 2 (среднее − нижний левый)". The window's
// inspector and the browser page both show it.
std::string placeWords(CoefficientPlace place);
// The same in English, for the twin's and Python's readers.
std::string placeWordsEnglish(CoefficientPlace place);

}  // namespace wavebench
