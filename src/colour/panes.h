#pragma once

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "colour/pane.h"

namespace wavebench {

// The eleven panes of the workbench, in the order the clearing command empties them
// (the source first, then the ten painted panes).
enum class PaneId {
    Picture1,
    PictureR,
    PictureG,
    PictureB,
    PictureCr,
    PictureY,
    PictureCb,
    PictureWCr,
    PictureWY,
    PictureWCb,
    PictureF,
};

inline constexpr std::size_t kPaneCount = 11;

inline constexpr std::array<PaneId, kPaneCount> kAllPanes = {
    PaneId::Picture1,  PaneId::PictureR,   PaneId::PictureG,  PaneId::PictureB,
    PaneId::PictureCr, PaneId::PictureY,   PaneId::PictureCb, PaneId::PictureWCr,
    PaneId::PictureWY, PaneId::PictureWCb, PaneId::PictureF,
};

std::string_view paneName(PaneId id);

// A size the panes cannot take; raised before any pane is built.
class PaneSizeError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The eleven panes, all of one size fixed when they are built. A Pane cannot be assigned,
// so no pane of another size can take a place here, and every pixel loop walks the rows
// of all the panes it touches with the source pane's bounds.
class Panes {
  public:
    // The pixel loops count with 16-bit cursors; at 32768 their last row or column,
    // round16(side - 1), would be the cursor's end and no longer the side less one.
    static constexpr int kMaxSide = 32767;

    // Throws PaneSizeError for a side below 0 or above kMaxSide.
    explicit Panes(int width = Pane::kSide, int height = Pane::kSide);

    // Copies and moves exchange the whole set of panes at once, never one pane.
    Panes(const Panes&) = default;
    Panes& operator=(const Panes& other);
    Panes& operator=(Panes&& other) noexcept;
    ~Panes() = default;

    Pane& operator[](PaneId id) { return panes_[static_cast<std::size_t>(id)]; }
    const Pane& operator[](PaneId id) const { return panes_[static_cast<std::size_t>(id)]; }

    int width() const { return panes_.front().width(); }
    int height() const { return panes_.front().height(); }

    bool operator==(const Panes&) const = default;

  private:
    std::vector<Pane> panes_;
};

// Empties every pane: the source loses its picture, the other ten are cleared in turn.
void clearPanes(Panes& panes);

}  // namespace wavebench
