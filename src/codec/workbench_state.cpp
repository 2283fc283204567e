#include "codec/workbench_state.h"

#include "codec/codec_limits.h"
#include "colour/rounding.h"

namespace wavebench {

void resetWorkbench(Workbench& bench) {
    bench.panes = Panes{};
    bench.settings = Settings{};
    for (Plane& wave : bench.waves) wave.reset();
    bench.cycle = CycleState{};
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
    cycle.inputInPanes = true;
}

void recordRestore(Workbench& bench) {
    keepTransformInput(bench);
    CycleState& cycle = bench.cycle;
    const std::uint64_t serial = cycle.lastTransform ? cycle.lastTransform->picture : 0;
    cycle.rgbSerial = serial;
    cycle.channelSerial = serial;
    cycle.channels = ChannelOrigin::Rebuilt;
    cycle.restoredSinceTransform = cycle.lastTransform.has_value();
}

void keepTransformInput(Workbench& bench) {
    CycleState& cycle = bench.cycle;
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
    return cycle.keptInput[static_cast<std::size_t>(channel)];
}

}  // namespace wavebench
