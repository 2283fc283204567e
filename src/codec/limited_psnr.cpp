/*
 * Limits a copy of the source and hands it to colourPsnr, leaving both given panes as they are.
 */
#include "codec/limited_psnr.h"

#include <algorithm>

namespace wavebench {

Psnr limitedSourcePsnr(const Pane& source, const Pane& rebuilt) {
    Pane limited(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const ColourWord word = source.point(x, y);
            // Picks one colour's byte and limits it: 255 becomes 234, 10 becomes 16.
            const auto level = [word](int colour) {
                return std::clamp((word >> (8 * colour)) & 0xFF, kWorkingLow, kWorkingHigh);
            };
            limited.pset(x, y, colourWord(level(0), level(1), level(2)));
        }
    }
    return colourPsnr(limited, rebuilt);
}

}  // namespace wavebench
