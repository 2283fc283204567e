#pragma once

#include <array>
#include <string_view>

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

// All panes share one size; every pixel loop takes its bounds from picture1.
struct Panes {
    explicit Panes(int width = Pane::kSide, int height = Pane::kSide);

    Pane& operator[](PaneId id) { return all[static_cast<std::size_t>(id)]; }
    const Pane& operator[](PaneId id) const { return all[static_cast<std::size_t>(id)]; }

    std::array<Pane, kPaneCount> all;
};

// Empties every pane: the source loses its picture, the other ten are cleared in turn.
void clearPanes(Panes& panes);

}  // namespace wavebench
