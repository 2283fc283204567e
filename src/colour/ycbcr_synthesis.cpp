#include "colour/ycbcr_synthesis.h"

#include "colour/grey_level.h"
#include "colour/pixel_loop.h"

namespace wavebench {

namespace {

// Defined apart from rgbFromYCbCr so that the pass inlines it.
inline RgbLevels rebuiltLevels(std::int32_t y, std::int32_t cb, std::int32_t cr) {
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

struct ColourWords {
    ColourWord red, green, blue, composite;
};

inline ColourWords rebuiltWords(ColourWord yWord, ColourWord cbWord, ColourWord crWord) {
    const RgbLevels c = rebuiltLevels(greyLevelOf(yWord), greyLevelOf(cbWord), greyLevelOf(crWord));
    return {c.r, c.g * 256, c.b * 65536, c.g * 256 + c.r + c.b * 65536};
}

}  // namespace

RgbLevels rgbFromYCbCr(std::int32_t y, std::int32_t cb, std::int32_t cr) {
    return rebuiltLevels(y, cb, cr);
}

void UnYCbCr(Panes& panes) {
    const Pane& yPane = panes[PaneId::PictureY];
    const Pane& cbPane = panes[PaneId::PictureCb];
    const Pane& crPane = panes[PaneId::PictureCr];
    Pane& red = panes[PaneId::PictureR];
    Pane& green = panes[PaneId::PictureG];
    Pane& blue = panes[PaneId::PictureB];
    Pane& composite = panes[PaneId::PictureF];
    forEachRow(panes, [&](int row, int columns) {
        const auto y = yPane.row(row);
        const auto cb = cbPane.row(row);
        const auto cr = crPane.row(row);
        const auto r = red.row(row);
        const auto g = green.row(row);
        const auto b = blue.row(row);
        const auto f = composite.row(row);
        for (int x = 0; x < columns; ++x) {
            const ColourWords words = rebuiltWords(y[x], cb[x], cr[x]);
            r[x] = words.red;
            g[x] = words.green;
            b[x] = words.blue;
            f[x] = words.composite;
        }
    });
}

}  // namespace wavebench
