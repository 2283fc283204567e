#include "colour/ycbcr_analysis.h"

#include "colour/pixel_loop.h"
#include "colour/ycbcr_analysis_row.h"

namespace wavebench {

namespace {

// The Cr, Y and Cb passes read the same three panes and each writes a pane of its own,
// so one walk over the pixels paints exactly what three would, reading and converting
// every component word once instead of three times.
template <typename RowStep>
void analyseWith(Panes& panes, RowStep step) {
    const Pane& red = panes[PaneId::PictureR];
    const Pane& green = panes[PaneId::PictureG];
    const Pane& blue = panes[PaneId::PictureB];
    Pane& cr = panes[PaneId::PictureCr];
    Pane& y = panes[PaneId::PictureY];
    Pane& cb = panes[PaneId::PictureCb];
    forWholeArea(panes, [&](int row, std::size_t count) {
        step(AnalysisRow{red.row(row).data(), green.row(row).data(), blue.row(row).data(),
                         cr.row(row).data(), y.row(row).data(), cb.row(row).data()},
             count);
    });
}

}  // namespace

void analyseYCbCr(Panes& panes) {
    analyseWith(panes, analyseRow);
}

void scalar::analyseYCbCr(Panes& panes) {
    analyseWith(panes, [](const AnalysisRow& row, std::size_t count) {
        scalar::analysePixels(row, 0, count);
    });
}

}  // namespace wavebench
