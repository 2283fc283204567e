#include "colour/ycbcr_analysis.h"

#include <algorithm>

#include "colour/pixel_loop.h"

namespace wavebench {

namespace {

// The red pane's whole word is the red level (no mask); green and blue are shifted down
// by division, as the split painted them. A word the split painted is a whole multiple of
// 256 (65536), whose double quotient is that whole number exactly, so the integer
// division gives the same level; any other word takes the double division.
std::int32_t greenOfWord(ColourWord word) {
    if (word % 256 == 0) return word / 256;
    return round32(word / 256.0);
}
std::int32_t blueOfWord(ColourWord word) {
    if (word % 65536 == 0) return word / 65536;
    return round32(word / 256.0 / 256.0);
}

// Components that hold something other than a split (a cleared pane's background, say)
// can give levels whose grey word would overflow 32 bits; such a level is held at the
// nearest one whose word fits. Levels from a split are never touched by this.
ColourWord fittingGreyWord(std::int32_t level) {
    return greyWord(std::clamp(level, -kGreyLevelLimit, kGreyLevelLimit));
}

struct ChannelWords {
    ColourWord cr, y, cb;
};

inline ChannelWords channelWords(ColourWord red, ColourWord green, ColourWord blue) {
    const std::int32_t r = red;
    const std::int32_t g = greenOfWord(green);
    const std::int32_t b = blueOfWord(blue);
    return {fittingGreyWord(crLevel(r, g, b)), fittingGreyWord(yLevel(r, g, b)),
            fittingGreyWord(cbLevel(r, g, b))};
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
    forEachRow(panes, [&](int row, int columns) {
        const auto r = red.row(row);
        const auto g = green.row(row);
        const auto b = blue.row(row);
        const auto crRow = cr.row(row);
        const auto yRow = y.row(row);
        const auto cbRow = cb.row(row);
        for (int x = 0; x < columns; ++x) {
            const ChannelWords words = channelWords(r[x], g[x], b[x]);
            crRow[x] = words.cr;
            yRow[x] = words.y;
            cbRow[x] = words.cb;
        }
    });
}

}  // namespace wavebench
