#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colour/colour_word.h"
#include "colour/picture.h"

namespace wavebench {

// One picture pane of the workbench used as a pixel raster, addressed (x, y) from the
// top-left corner of its drawable area. Commands hand pictures to each other only by
// painting and reading single pixels of panes. Its size is fixed when it is built: a pane
// can be copied but not assigned, so one of another size never replaces it.
class Pane {
  public:
    static constexpr int kSide = 128;

    // Drawing outside the area is ignored and reading outside it gives this word, so a
    // stray coordinate never touches memory it does not own.
    static constexpr ColourWord kOutsideWord = -1;

    explicit Pane(int width = kSide, int height = kSide);
    Pane(const Pane&) = default;
    Pane(Pane&&) = default;
    Pane& operator=(const Pane&) = delete;
    Pane& operator=(Pane&&) = delete;
    ~Pane() = default;

    // Drawable size in pixels, as the 32-bit floats the pixel loops start from.
    float scaleWidth() const { return static_cast<float>(width_); }
    float scaleHeight() const { return static_cast<float>(height_); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Defined here so that the pixel loops, which call them for every pixel, inline them.
    ColourWord point(int x, int y) const {
        if (!inside(x, y)) return kOutsideWord;
        return words_[static_cast<std::size_t>(y) * width_ + x];
    }
    void pset(int x, int y, ColourWord colour) {
        if (!inside(x, y)) return;
        words_[static_cast<std::size_t>(y) * width_ + x] = colour;
    }
    void cls();

    // Leaves the words the pane shows in `aside` (row-major) and the pane's own words
    // unspecified, for a command that is about to paint every one of them: when `aside`
    // already has the pane's size the two buffers trade places, so nothing is copied.
    void putWordsAside(std::vector<ColourWord>& aside);

    // Row y of the drawable area, for the pixel loops, whose bounds are the size all the
    // panes of a Panes share (pixel_loop.h); y must lie inside.
    std::span<ColourWord> row(int y) {
        return {words_.data() + static_cast<std::size_t>(y) * width_,
                static_cast<std::size_t>(width_)};
    }
    std::span<const ColourWord> row(int y) const {
        return {words_.data() + static_cast<std::size_t>(y) * width_,
                static_cast<std::size_t>(width_)};
    }

    // Shows a picture unscaled from the top-left corner, cut at the drawable area, with
    // the background colour wherever the picture does not reach.
    void setPicture(const Picture& picture);

    // Row-major words of the drawable area, words()[y * width() + x].
    const std::vector<ColourWord>& words() const { return words_; }

    bool operator==(const Pane&) const = default;

  private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<ColourWord> words_;
};

}  // namespace wavebench
