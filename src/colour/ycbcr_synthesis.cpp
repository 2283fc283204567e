#include "colour/ycbcr_synthesis.h"

#include "colour/pixel_loop.h"

namespace wavebench {

RgbLevels rgbFromYCbCr(std::int32_t y, std::int32_t cb, std::int32_t cr) {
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

void UnYCbCr(Panes& panes) {
    Pane& red = panes[PaneId::PictureR];
    Pane& green = panes[PaneId::PictureG];
    Pane& blue = panes[PaneId::PictureB];
    Pane& composite = panes[PaneId::PictureF];
    red.cls();
    green.cls();
    blue.cls();
    composite.cls();

    forEachPixel(panes[PaneId::Picture1], [&](int x, int y) {
        const std::int32_t yl = round32(panes[PaneId::PictureY].point(x, y) / 65793.0);
        const std::int32_t cb = round32(panes[PaneId::PictureCb].point(x, y) / 65793.0);
        const std::int32_t cr = round32(panes[PaneId::PictureCr].point(x, y) / 65793.0);
        const RgbLevels c = rgbFromYCbCr(yl, cb, cr);
        red.pset(x, y, c.r);
        green.pset(x, y, c.g * 256);
        blue.pset(x, y, c.b * 65536);
        composite.pset(x, y, c.g * 256 + c.r + c.b * 65536);
    });
}

}  // namespace wavebench
