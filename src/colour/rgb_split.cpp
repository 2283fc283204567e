#include "colour/rgb_split.h"

#include "colour/pixel_loop.h"

namespace wavebench {

namespace {

// C++ '%' truncates like the classic mod operator: -1 % 256 == -1. The green and blue
// numerators are whole multiples of 256 and 65536, so their double quotients are whole
// numbers that round32 gives back unchanged: the exact integer division is the same.
std::int32_t redLevel(ColourWord p) {
    return p % 256;
}
std::int32_t greenLevel(ColourWord p) {
    return ((p % 65536) - (p % 256)) / 256;
}
std::int32_t blueLevel(ColourWord p) {
    return (p - (p % 65536)) / 65536;
}

std::int32_t toWorkingRange(std::int32_t level) {
    if (level < kWorkingLow) level = kWorkingLow;
    if (level > kWorkingHigh) level = kWorkingHigh;
    return level;
}

}  // namespace

// The red, green and blue passes read the same source pane and each writes a pane of its
// own, so one walk over the pixels paints exactly what three would, reading every source
// word once instead of three times.
void splitRgb(Panes& panes) {
    const Pane& source = panes[PaneId::Picture1];
    Pane& red = panes[PaneId::PictureR];
    Pane& green = panes[PaneId::PictureG];
    Pane& blue = panes[PaneId::PictureB];
    forEachRow(panes, [&](int y, int columns) {
        const auto p = source.row(y);
        const auto r = red.row(y);
        const auto g = green.row(y);
        const auto b = blue.row(y);
        for (int x = 0; x < columns; ++x) {
            const ColourWord word = p[x];
            r[x] = toWorkingRange(redLevel(word));
            g[x] = toWorkingRange(greenLevel(word)) * 256;
            b[x] = toWorkingRange(blueLevel(word)) * 65536;
        }
    });
}

}  // namespace wavebench
