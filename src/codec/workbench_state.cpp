#include "codec/workbench_state.h"

#include "codec/codec_limits.h"
#include "colour/rounding.h"

namespace wavebench {

CodecRegion beginCodecCommand(Workbench& bench) {
    ClampCounts(bench.settings);
    return codecRegion(bench.panes);
}

CodecRegion codecRegion(const Panes& panes) {
    const Pane& bounds = panes[PaneId::Picture1];
    const std::int16_t h = round16(bounds.scaleHeight());
    const std::int16_t w = round16(bounds.scaleWidth());
    requireRegion(w, h);
    return {w, h};
}

}  // namespace wavebench
