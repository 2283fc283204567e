#pragma once

#include <cstdint>

#include "colour/panes.h"
#include "colour/rounding.h"

namespace wavebench {

// The colour commands walk the panes with 16-bit cursors: the last row is
// round16(ScaleHeight - 1) and the last column round16(ScaleWidth - 1), both of the
// source pane and read once, since no pass changes a pane's size. Every pane has that
// size, so visitRow(y, columns) handles a whole row through the rows of the panes it
// touches, with no test per pixel; a side is at most Panes::kMaxSide, where neither
// cursor wraps.
template <typename VisitRow>
void forEachRow(const Panes& panes, VisitRow visitRow) {
    const Pane& bounds = panes[PaneId::Picture1];
    const std::int16_t rowLast = round16(static_cast<double>(bounds.scaleHeight()) - 1);
    const std::int16_t columnLast = round16(static_cast<double>(bounds.scaleWidth()) - 1);
    const int rows = rowLast + 1;
    const int columns = columnLast + 1;
    for (int y = 0; y < rows; ++y) visitRow(y, columns);
}

}  // namespace wavebench
