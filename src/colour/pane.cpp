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

void Pane::putWordsAside(std::vector<ColourWord>& aside) {
    if (aside.size() == words_.size()) {
        aside.swap(words_);
    } else {
        aside = words_;
    }
}

void Pane::setPicture(const Picture& picture) {
    const int rows = std::min(height_, picture.height);
    const int columns = std::max(std::min(width_, picture.width), 0);
    // Both bounds are cut to the area, so whole rows can be copied without a test per pixel;
    // the background goes only where the picture does not reach, each word written once.
    for (int y = 0; y < height_; ++y) {
        const auto to = row(y);
        const int copied = y < rows ? columns : 0;
        if (copied > 0) {
            const auto from =
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
            std::copy(from, from + copied, to.begin());
        }
        std::fill(to.begin() + copied, to.end(), kBackgroundWord);
    }
}

}  // namespace wavebench
