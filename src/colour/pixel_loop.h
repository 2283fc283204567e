#pragma once

#include <cstdint>
#include <initializer_list>

#include "colour/pane.h"
#include "colour/rounding.h"

namespace wavebench {

// The colour commands walk the panes with 16-bit cursors: the last row is
// round16(ScaleHeight - 1), read once per pass, and the last column
// round16(ScaleWidth - 1), read again at the start of every row. The bounds always come
// from the source pane; all panes have its size.
template <typename Visit>
void forEachPixel(const Pane& bounds, Visit visit) {
    const std::int16_t rowLast = round16(static_cast<double>(bounds.scaleHeight()) - 1);
    for (std::int16_t y = 0; y <= rowLast; ++y) {
        const std::int16_t columnLast = round16(static_cast<double>(bounds.scaleWidth()) - 1);
        for (std::int16_t x = 0; x <= columnLast; ++x) visit(x, y);
    }
}

// The same walk, row by row: when every pane the pass touches covers the bounds (as the
// panes of one Panes always do), visitRow(y, columns) handles a whole row through the
// panes' rows, with no test per pixel. Otherwise (a pane of another size) every pixel goes
// through visit and the checked point and pset, so reads outside a pane still give its
// outside word and writes outside are still dropped. The bounds cannot change during a
// pass: the source pane's size is fixed, so reading the column bound once is the same.
template <typename VisitRow, typename Visit>
void forEachRow(const Pane& bounds, std::initializer_list<const Pane*> touched, VisitRow visitRow,
                Visit visit) {
    const std::int16_t rowLast = round16(static_cast<double>(bounds.scaleHeight()) - 1);
    const std::int16_t columnLast = round16(static_cast<double>(bounds.scaleWidth()) - 1);
    const int rows = rowLast + 1;
    const int columns = columnLast + 1;
    // At 32767 the 16-bit cursor of the checked walk wraps; leave that walk as it is.
    bool covered = rowLast < INT16_MAX && columnLast < INT16_MAX;
    for (const Pane* pane : touched) {
        covered = covered && pane->holds(columns, rows);
    }
    if (!covered) {
        forEachPixel(bounds, visit);
        return;
    }
    for (int y = 0; y < rows; ++y) visitRow(y, columns);
}

}  // namespace wavebench
