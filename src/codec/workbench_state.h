#pragma once

#include <array>
#include <cstdint>

#include "codec/channel_settings.h"
#include "codec/plane.h"
#include "colour/panes.h"

namespace wavebench {

// Everything the workbench's commands share: the eleven panes, the six settings texts
// and the three coefficient planes that carry a transform's result to the restore.
struct Workbench {
    Panes panes;
    Settings settings;
    std::array<Plane, 3> waves{};  // WaveCr, WaveY, WaveCb

    Plane& wave(Channel c) { return waves[channelFacts(c).plane]; }
    const Plane& wave(Channel c) const { return waves[channelFacts(c).plane]; }
};

// The region both codec commands work on, taken from the source pane after the level
// counts are corrected; a region larger than a plane is refused here, before any pane or
// plane is touched, so the commands' loops can use their planes unchecked. Every pane has
// the source pane's size, so the region's rows are the panes' rows.
struct CodecRegion {
    std::int16_t w;
    std::int16_t h;
};
CodecRegion beginCodecCommand(Workbench& bench);

// The same region without correcting the counts; throws CodecLimitError as above.
CodecRegion codecRegion(const Panes& panes);

}  // namespace wavebench
