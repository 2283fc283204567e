/*
 * Builds, names, replaces and empties the full set of panes, checking both sides before allocation
 * and swapping whole sets on assignment so that their common size holds.
 */
#include "colour/panes.h"

#include <string>

namespace wavebench {

std::string_view paneName(PaneId id) {
    // Indexed by the enumerator's value, so the names must stay in PaneId's order.
    static constexpr std::array<std::string_view, kPaneCount> kNames = {
        "Picture1",  "PictureR",   "PictureG",  "PictureB",   "PictureCr", "PictureY",
        "PictureCb", "PictureWCr", "PictureWY", "PictureWCb", "PictureF",
    };
    return kNames[static_cast<std::size_t>(id)];
}

namespace {
int checkedSide(int side) {
    if (side < 0 || side > Panes::kMaxSide) {
        throw PaneSizeError("pane side " + std::to_string(side) + " outside 0.." +
                            std::to_string(Panes::kMaxSide));
    }
    return side;
}
}  // namespace

Panes::Panes(int width, int height)
    : panes_(kPaneCount, Pane(checkedSide(width), checkedSide(height))) {}

Panes& Panes::operator=(const Panes& other) {
    // Copying first means a failed allocation leaves this set untouched; the swap needs no Pane
    // assignment, which is deleted.
    Panes copy(other);
    panes_.swap(copy.panes_);
    return *this;
}

Panes& Panes::operator=(Panes&& other) noexcept {
    // The source is left with this set's old panes, so its width() still has a front pane to read.
    panes_.swap(other.panes_);
    return *this;
}

void clearPanes(Panes& panes) {
    // The source pane is emptied by giving it the empty picture; the others are cleared.
    panes[PaneId::Picture1].setPicture(Picture{});
    for (PaneId id : kAllPanes) {
        if (id != PaneId::Picture1) panes[id].cls();
    }
}

}  // namespace wavebench
