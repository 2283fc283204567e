#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codec/channel_settings.h"
#include "codec/plane.h"
#include "codec/transform_record.h"
#include "colour/panes.h"

namespace wavebench {

// Everything the workbench's commands share: the eleven panes, the six settings texts,
// the three coefficient planes that carry a transform's result to the restore, and what
// the commands did, which the figures read.
struct Workbench {
    Panes panes;
    Settings settings;
    std::array<Plane, 3> waves{};  // WaveCr, WaveY, WaveCb
    CycleState cycle;

    Plane& wave(Channel c) { return waves[channelFacts(c).plane]; }
    const Plane& wave(Channel c) const { return waves[channelFacts(c).plane]; }
};

// Brings a workbench back to what a new one holds, in its own memory: a sweep measures each
// setting on a fresh workbench without making one each time.
void resetWorkbench(Workbench& bench);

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

// The codec commands' bookkeeping, called once the region is known to be good: the
// transform records what it reads, the restore passes the record's picture back to the
// panes it paints (after putting the transform's input aside).
void recordTransform(Workbench& bench, CodecRegion region);
void recordRestore(Workbench& bench);

// Before a command paints over the channel panes: while they still hold the last
// transform's input, it is put aside (CycleState::keptInput) instead of lost.
void keepTransformInput(Workbench& bench);

// The words of a channel the last transform read, wherever they are now; empty without a
// transform.
std::span<const ColourWord> transformInput(const Workbench& bench, Channel channel);

}  // namespace wavebench
