#pragma once

#include <cstdint>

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

}  // namespace wavebench
