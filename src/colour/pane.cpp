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
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) pset(x, y, picture.at(x, y));
    }
}

}  // namespace wavebench
