#pragma once

// What the real-file figures share: the compared corner as a picture of its own size, and
// a file's bits per colour pixel over it.
#include <cstddef>

#include "codec/loss_figures.h"
#include "colour/pane.h"
#include "colour/picture.h"

namespace wavebench {

inline double bitsPerPixel(std::size_t bytes, PictureExtent compared) {
    return 8.0 * static_cast<double>(bytes) /
           (static_cast<double>(compared.width) * compared.height);
}

// The corner compared, as a picture of its own size.
inline Picture cornerPicture(const Pane& source, PictureExtent corner) {
    Picture cut{corner.width, corner.height, {}};
    for (int y = 0; y < corner.height; ++y) {
        const auto row = source.row(y).first(static_cast<std::size_t>(corner.width));
        cut.pixels.insert(cut.pixels.end(), row.begin(), row.end());
    }
    return cut;
}

}  // namespace wavebench
