#pragma once

// What the real-file figures share: the compared corner as a picture of its own size, and
// a file's bits per colour pixel over it.
#include <cstddef>
#include <limits>

#include "codec/loss_figures.h"
#include "codec/measures.h"
#include "codec/ssim.h"
#include "colour/pane.h"
#include "colour/picture.h"
#include "frontend/figures/file_figures.h"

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

// The figures of a decoded file: its PSNR and SSIM against the source over the compared
// corner, both panes of the corner's own size.
inline void setDecodedFigures(FileFigures& figures, const Pane& source, const Pane& decoded) {
    figures.psnrOverall = colourPsnr(source, decoded).overall;
    const bool fits = source.width() >= kSsimWindow && source.height() >= kSsimWindow;
    figures.ssimGap = fits ? FiguresGap::None : FiguresGap::PictureTooSmall;
    figures.ssim =
        fits ? colourSsim(source, decoded).mean : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace wavebench
