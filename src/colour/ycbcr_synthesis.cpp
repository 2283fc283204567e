#include "colour/ycbcr_synthesis.h"

#include <vector>

#include "colour/pixel_loop.h"
#include "colour/rounding.h"
#include "colour/ycbcr_synthesis_row.h"

namespace wavebench {

// Defined apart from rgbFromYCbCr so that the reference pass inlines it.
RgbLevels scalar::rebuiltLevels(std::int32_t y, std::int32_t cb, std::int32_t cr) {
    // The upper limit is tested on the unrounded value with a strict comparison, before
    // rounding; the lower limit comes after rounding.
    const double v = y - 0.698 * (cr - 128) - 0.336 * (cb - 128);
    std::int32_t g = v > 234 ? 234 : round32(v);

    const double tr = 1.371 * (cr - 128);
    std::int32_t r = tr > 234 - y ? 234 : round32(tr + y);

    const double tb = 1.732 * (cb - 128);
    std::int32_t b = tb > 234 - y ? 234 : round32(tb + y);

    if (r < kWorkingLow) r = kWorkingLow;
    if (g < kWorkingLow) g = kWorkingLow;
    if (b < kWorkingLow) b = kWorkingLow;
    return {r, g, b};
}

namespace {

// Each row's three channel panes are read back as levels into rows of their own, which
// the rebuild then turns into the four colour rows.
template <typename LevelStep, typename RebuildStep>
void rebuildWith(Panes& panes, LevelStep levels, RebuildStep rebuild) {
    const Pane& yPane = panes[PaneId::PictureY];
    const Pane& cbPane = panes[PaneId::PictureCb];
    const Pane& crPane = panes[PaneId::PictureCr];
    Pane& red = panes[PaneId::PictureR];
    Pane& green = panes[PaneId::PictureG];
    Pane& blue = panes[PaneId::PictureB];
    Pane& composite = panes[PaneId::PictureF];
    const auto width = static_cast<std::size_t>(panes.width());
    std::vector<std::int32_t> y(width), cb(width), cr(width);
    forEachRow(panes, [&](int row, int columns) {
        const auto count = static_cast<std::size_t>(columns);
        levels(yPane.row(row).data(), y.data(), count);
        levels(cbPane.row(row).data(), cb.data(), count);
        levels(crPane.row(row).data(), cr.data(), count);
        rebuild(RebuildRow{y.data(), cb.data(), cr.data(), red.row(row).data(),
                           green.row(row).data(), blue.row(row).data(), composite.row(row).data()},
                count);
    });
}

}  // namespace

RgbLevels rgbFromYCbCr(std::int32_t y, std::int32_t cb, std::int32_t cr) {
    return scalar::rebuiltLevels(y, cb, cr);
}

void UnYCbCr(Panes& panes) {
    rebuildWith(panes, greyLevelRow, rebuildRow);
}

void scalar::UnYCbCr(Panes& panes) {
    rebuildWith(
        panes,
        [](const ColourWord* words, std::int32_t* levels, std::size_t count) {
            scalar::greyLevels(words, levels, 0, count);
        },
        [](const RebuildRow& row, std::size_t count) { scalar::rebuildPixels(row, 0, count); });
}

}  // namespace wavebench
