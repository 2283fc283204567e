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
struct LoopBounds {
    int rows;
    int columns;
};
inline LoopBounds loopBounds(const Panes& panes) {
    const Pane& bounds = panes[PaneId::Picture1];
    const std::int16_t rowLast = round16(static_cast<double>(bounds.scaleHeight()) - 1);
    const std::int16_t columnLast = round16(static_cast<double>(bounds.scaleWidth()) - 1);
    return {rowLast + 1, columnLast + 1};
}

template <typename VisitRow>
void forEachRow(const Panes& panes, VisitRow visitRow) {
    const LoopBounds bounds = loopBounds(panes);
    for (int y = 0; y < bounds.rows; ++y) visitRow(y, bounds.columns);
}

// The same rows for a pass whose pixels are each their own: a pane's rows follow each
// other in storage, and the bounds are whole rows, so visit(0, count) handles them all as
// one run of count words from row 0.
template <typename Visit>
void forWholeArea(const Panes& panes, Visit visit) {
    const LoopBounds bounds = loopBounds(panes);
    if (bounds.rows <= 0 || bounds.columns != panes.width()) {
        forEachRow(panes, visit);
        return;
    }
    visit(0, static_cast<std::size_t>(bounds.rows) * static_cast<std::size_t>(bounds.columns));
}

}  // namespace wavebench
