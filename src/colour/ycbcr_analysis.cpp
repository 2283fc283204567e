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

struct ComponentLevels {
    std::int32_t r, g, b;
};

// The red pane's whole word is the red level (no mask); green and blue are shifted down
// by division, as the split painted them.
ComponentLevels readComponents(const Panes& panes, int x, int y) {
    return {
        panes[PaneId::PictureR].point(x, y),
        round32(panes[PaneId::PictureG].point(x, y) / 256.0),
        round32(panes[PaneId::PictureB].point(x, y) / 256.0 / 256.0),
    };
}

// Components that hold something other than a split (a cleared pane's background, say)
// can give levels whose grey word would overflow 32 bits; such a level is held at the
// nearest one whose word fits. Levels from a split are never touched by this.
ColourWord fittingGreyWord(std::int32_t level) {
    return greyWord(std::clamp(level, -kGreyLevelLimit, kGreyLevelLimit));
}

template <typename Formula>
void analysisPass(Panes& panes, Pane& target, Formula formula) {
    forEachPixel(panes[PaneId::Picture1], [&](int x, int y) {
        const ComponentLevels c = readComponents(panes, x, y);
        target.pset(x, y, fittingGreyWord(formula(c.r, c.g, c.b)));
    });
}

}  // namespace

void analyseYCbCr(Panes& panes) {
    analysisPass(panes, panes[PaneId::PictureCr], crLevel);
    analysisPass(panes, panes[PaneId::PictureY], yLevel);
    analysisPass(panes, panes[PaneId::PictureCb], cbLevel);
}

}  // namespace wavebench
