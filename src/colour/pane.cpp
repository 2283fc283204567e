#include "colour/pane.h"

#include <algorithm>

namespace wavebench {

Pane::Pane(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      words_(static_cast<std::size_t>(width_) * height_, kBackgroundWord) {}

void Pane::cls() {
    std::fill(words_.begin(), words_.end(), kBackgroundWord);
}

void Pane::setPicture(const Picture& picture) {
    cls();
    const int rows = std::min(height_, picture.height);
    const int columns = std::min(width_, picture.width);
    if (columns <= 0) return;
    // Both bounds are cut to the area, so whole rows can be copied without a test per pixel.
    for (int y = 0; y < rows; ++y) {
        const auto from = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        std::copy(from, from + columns, row(y).begin());
    }
}

}  // namespace wavebench
