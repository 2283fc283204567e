#include "colour/rgb_split.h"

#include "colour/pixel_loop.h"
#include "colour/rgb_split_row.h"

namespace wavebench {

namespace {

// The red, green and blue passes read the same source pane and each writes a pane of its
// own, so one walk over the pixels paints exactly what three would, reading every source
// word once instead of three times.
template <typename RowStep>
void splitWith(Panes& panes, RowStep step) {
    const Pane& source = panes[PaneId::Picture1];
    Pane& red = panes[PaneId::PictureR];
    Pane& green = panes[PaneId::PictureG];
    Pane& blue = panes[PaneId::PictureB];
    forWholeArea(panes, [&](int y, std::size_t count) {
        step(SplitRow{source.row(y).data(), red.row(y).data(), green.row(y).data(),
                      blue.row(y).data()},
             count);
    });
}

}  // namespace

void splitRgb(Panes& panes) {
    splitWith(panes, splitRow);
}

void scalar::splitRgb(Panes& panes) {
    splitWith(panes,
              [](const SplitRow& row, std::size_t count) { scalar::splitPixels(row, 0, count); });
}

}  // namespace wavebench
