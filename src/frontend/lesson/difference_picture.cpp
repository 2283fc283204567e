/*
 * Builds an amplified picture of the error between two panes in two passes. The first stores each
 * difference and finds the largest per colour; the second can only then scale them, since the
 * factor depends on the largest of all.
 */
#include "frontend/lesson/difference_picture.h"

#include <algorithm>
#include <cstdlib>

namespace wavebench {

namespace {

int colourByte(ColourWord word, int colour) {
    return (word >> (8 * colour)) & 0xFF;
}

}  // namespace

// The result has source's size, and rebuilt is read at the same coordinates, so it must cover at
// least that area.
DifferencePicture differencePicture(const Pane& source, const Pane& rebuilt) {
    const int w = source.width();
    const int h = source.height();
    std::vector<std::array<int, 3>> differences(static_cast<std::size_t>(w) * h);
    std::array<int, 3> largest{};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto& d = differences[static_cast<std::size_t>(y) * w + x];
            for (int colour = 0; colour < 3; ++colour) {
                d[colour] = std::abs(colourByte(source.point(x, y), colour) -
                                     colourByte(rebuilt.point(x, y), colour));
                largest[colour] = std::max(largest[colour], d[colour]);
            }
        }
    }
    const int peak = std::max({largest[0], largest[1], largest[2]});
    // Equal pictures would divide by zero, hence the 1. A peak of 10 gives 25 and shows as 250; a
    // peak of 2 gives 127, held to 64, and shows as 128.
    const int factor =
        peak == 0 ? 1 : std::clamp(255 / peak, 1, DifferencePicture::kMaxAmplification);

    DifferencePicture result{Pane(w, h), largest, factor};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto& d = differences[static_cast<std::size_t>(y) * w + x];
            result.pane.pset(x, y,
                             colourWord(std::min(d[0] * factor, 255), std::min(d[1] * factor, 255),
                                        std::min(d[2] * factor, 255)));
        }
    }
    return result;
}

}  // namespace wavebench
