#include "colour/ycbcr_analysis.h"

#include <algorithm>

#include "colour/pixel_loop.h"

namespace wavebench {

// The coefficients are integers over 256, so every product and sum below is exact for
// levels under 2^24 and the only rounding is the final one. The terms are added left to
// right exactly as written.
std::int32_t crLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(131.0 / 256 * r - 110.0 / 256 * g - 21.0 / 256 * b + 128);
}

std::int32_t yLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(150.0 / 256 * g + 77.0 / 256 * r + 29.0 / 256 * b);
}

std::int32_t cbLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(-44.0 / 256 * r - 87.0 / 256 * g + 131.0 / 256 * b + 128);
}

namespace {

// The red pane's whole word is the red level (no mask); green and blue are shifted down
// by division, as the split painted them.
std::int32_t greenOfWord(ColourWord word) {
    return round32(word / 256.0);
}
std::int32_t blueOfWord(ColourWord word) {
    return round32(word / 256.0 / 256.0);
}

// Components that hold something other than a split (a cleared pane's background, say)
// can give levels whose grey word would overflow 32 bits; such a level is held at the
// nearest one whose word fits. Levels from a split are never touched by this.
ColourWord fittingGreyWord(std::int32_t level) {
    return greyWord(std::clamp(level, -kGreyLevelLimit, kGreyLevelLimit));
}

}  // namespace

// The Cr, Y and Cb passes read the same three panes and each writes a pane of its own,
// so one walk over the pixels paints exactly what three would, reading and converting
// every component word once instead of three times.
void analyseYCbCr(Panes& panes) {
    const Pane& red = panes[PaneId::PictureR];
    const Pane& green = panes[PaneId::PictureG];
    const Pane& blue = panes[PaneId::PictureB];
    Pane& cr = panes[PaneId::PictureCr];
    Pane& y = panes[PaneId::PictureY];
    Pane& cb = panes[PaneId::PictureCb];
    forEachPixel(panes[PaneId::Picture1], [&](int px, int py) {
        const std::int32_t r = red.point(px, py);
        const std::int32_t g = greenOfWord(green.point(px, py));
        const std::int32_t b = blueOfWord(blue.point(px, py));
        cr.pset(px, py, fittingGreyWord(crLevel(r, g, b)));
        y.pset(px, py, fittingGreyWord(yLevel(r, g, b)));
        cb.pset(px, py, fittingGreyWord(cbLevel(r, g, b)));
    });
}

}  // namespace wavebench
