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
// by division, as the split painted them. (Plain integers, not a struct of three: a
// returned struct that is not inlined goes through the stack on every pixel.)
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

// The formula is a template argument, not a pointer, so each pass inlines its own.
template <std::int32_t (*formula)(std::int32_t, std::int32_t, std::int32_t)>
void analysisPass(Panes& panes, Pane& target) {
    const Pane& red = panes[PaneId::PictureR];
    const Pane& green = panes[PaneId::PictureG];
    const Pane& blue = panes[PaneId::PictureB];
    forEachPixel(panes[PaneId::Picture1], [&](int x, int y) {
        const std::int32_t r = red.point(x, y);
        const std::int32_t g = greenOfWord(green.point(x, y));
        const std::int32_t b = blueOfWord(blue.point(x, y));
        target.pset(x, y, fittingGreyWord(formula(r, g, b)));
    });
}

}  // namespace

void analyseYCbCr(Panes& panes) {
    analysisPass<crLevel>(panes, panes[PaneId::PictureCr]);
    analysisPass<yLevel>(panes, panes[PaneId::PictureY]);
    analysisPass<cbLevel>(panes, panes[PaneId::PictureCb]);
}

}  // namespace wavebench
