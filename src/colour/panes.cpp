#include "colour/panes.h"

namespace wavebench {

std::string_view paneName(PaneId id) {
    static constexpr std::array<std::string_view, kPaneCount> kNames = {
        "Picture1", "PictureR", "PictureG",   "PictureB",  "PictureCr", "PictureY",
        "PictureCb", "PictureWCr", "PictureWY", "PictureWCb", "PictureF",
    };
    return kNames[static_cast<std::size_t>(id)];
}

namespace {
std::array<Pane, kPaneCount> makePanes(int width, int height) {
    std::array<Pane, kPaneCount> panes;
    panes.fill(Pane(width, height));
    return panes;
}
}  // namespace

Panes::Panes(int width, int height) : all(makePanes(width, height)) {}

void clearPanes(Panes& panes) {
    // The source pane is emptied by giving it the empty picture; the others are cleared.
    panes[PaneId::Picture1].setPicture(Picture{});
    for (PaneId id : kAllPanes) {
        if (id != PaneId::Picture1) panes[id].cls();
    }
}

}  // namespace wavebench
