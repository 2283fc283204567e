#include "colour/rgb_split.h"

#include "colour/pixel_loop.h"

namespace wavebench {

namespace {

// C++ '%' truncates like the classic mod operator: -1 % 256 == -1. The quotients are
// whole numbers, taken through double precision as every division here is.
std::int32_t redLevel(ColourWord p) {
    return p % 256;
}
std::int32_t greenLevel(ColourWord p) {
    return round32(((p % 65536) - (p % 256)) / 256.0);
}
std::int32_t blueLevel(ColourWord p) {
    return round32((p - (p % 65536)) / 65536.0);
}

std::int32_t toWorkingRange(std::int32_t level) {
    if (level < kWorkingLow) level = kWorkingLow;
    if (level > kWorkingHigh) level = kWorkingHigh;
    return level;
}

// The level function is a template argument, not a pointer, so each pass inlines its own.
template <std::int32_t (*levelOf)(ColourWord)>
void splitPass(const Pane& source, Pane& target, std::int32_t levelFactor) {
    forEachPixel(source, [&](int x, int y) {
        const std::int32_t level = toWorkingRange(levelOf(source.point(x, y)));
        target.pset(x, y, level * levelFactor);
    });
}

}  // namespace

void splitRgb(Panes& panes) {
    const Pane& source = panes[PaneId::Picture1];
    splitPass<redLevel>(source, panes[PaneId::PictureR], 1);
    splitPass<greenLevel>(source, panes[PaneId::PictureG], 256);
    splitPass<blueLevel>(source, panes[PaneId::PictureB], 65536);
}

}  // namespace wavebench
