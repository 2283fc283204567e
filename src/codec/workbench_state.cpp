/*
 * Tracks which pixels the coefficient planes came from. recordTransform notes the settings, region
 * and channel serial and marks the channel panes as the live input; keepTransformInput later puts
 * that input into keptInput, and transformInput reads whichever place inputInPanes selects.
 * beginCodecCommand has to correct the counts before recordTransform reads them, and recordRestore
 * has to run before the channel panes are painted, or the kept input would be the restored
 * channels.
 */
#include "codec/workbench_state.h"

#include "codec/codec_limits.h"
#include "colour/rounding.h"

namespace wavebench {

void resetWorkbench(Workbench& bench) {
    // A new workbench's panes are all background at the default size: panes of that size
    // are cleared where they are, and the kept channels emptied but not let go, so a sweep's
    // rows neither allocate nor fault in fresh pages.
    if (bench.panes.width() == Pane::kSide && bench.panes.height() == Pane::kSide) {
        for (PaneId id : kAllPanes) bench.panes[id].cls();
    } else {
        bench.panes = Panes{};
    }
    bench.settings = Settings{};
    for (Plane& wave : bench.waves) wave.reset();
    // Moved out first, because assigning a fresh CycleState would drop the vectors' capacity,
    // which clear() keeps.
    auto kept = std::move(bench.cycle.keptInput);
    for (auto& words : kept) words.clear();
    bench.cycle = CycleState{};
    bench.cycle.keptInput = std::move(kept);
}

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

void recordTransform(Workbench& bench, CodecRegion region) {
    CycleState& cycle = bench.cycle;
    TransformRecord record;
    for (Channel channel : kChannels) {
        record.channels[static_cast<std::size_t>(channel)] = {
            ReadThreshold(bench.settings, channel), ReadLevelCount(bench.settings, channel)};
    }
    record.input = cycle.channels;
    record.w = region.w;
    record.h = region.h;
    record.picture = cycle.channelSerial;
    cycle.lastTransform = record;
    cycle.restoredSinceTransform = false;
    // Words kept for an earlier transform are stale from here on.
    cycle.inputInPanes = true;
}

void recordRestore(Workbench& bench) {
    keepTransformInput(bench);
    CycleState& cycle = bench.cycle;
    // With no transform on record the serial is 0 and restoredSinceTransform ends false, yet the
    // channels still become Rebuilt.
    const std::uint64_t serial = cycle.lastTransform ? cycle.lastTransform->picture : 0;
    cycle.rgbSerial = serial;
    cycle.channelSerial = serial;
    cycle.channels = ChannelOrigin::Rebuilt;
    cycle.restoredSinceTransform = cycle.lastTransform.has_value();
}

void keepTransformInput(Workbench& bench) {
    CycleState& cycle = bench.cycle;
    // A second call before the next transform does nothing, so newly painted panes cannot replace
    // the kept words.
    if (!cycle.lastTransform || !cycle.inputInPanes) return;
    for (Channel channel : kChannels) {
        bench.panes[componentPane(channel)].putWordsAside(
            cycle.keptInput[static_cast<std::size_t>(channel)]);
    }
    cycle.inputInPanes = false;
}

std::span<const ColourWord> transformInput(const Workbench& bench, Channel channel) {
    const CycleState& cycle = bench.cycle;
    if (!cycle.lastTransform) return {};
    if (cycle.inputInPanes) return bench.panes[componentPane(channel)].words();
    // This span views the kept vector itself, so a reset or a later keepTransformInput can
    // invalidate it.
    return cycle.keptInput[static_cast<std::size_t>(channel)];
}

}  // namespace wavebench
