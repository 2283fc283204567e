#pragma once

#include <array>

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

    Plane& wave(Channel c) { return waves[static_cast<std::size_t>(c)]; }
    const Plane& wave(Channel c) const { return waves[static_cast<std::size_t>(c)]; }
};

// The panes each channel is read from and painted into.
PaneId componentPane(Channel channel);
PaneId coefficientPane(Channel channel);

}  // namespace wavebench
