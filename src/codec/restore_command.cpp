#include "codec/restore_command.h"

#include <memory>

#include "codec/multilevel.h"
#include "colour/rounding.h"
#include "colour/ycbcr_synthesis.h"

namespace wavebench {

namespace {

// Only the lower limit is needed: the synthesis never writes above 234, and a position
// it leaves at 0 shows as level 16.
ColourWord restoredWord(float sample) {
    std::int32_t level = round32(sample);
    if (level < kWorkingLow) level = kWorkingLow;
    return greyWord(level);
}

}  // namespace

void restoreCommand(Workbench& bench) {
    const auto [w, h] = beginCodecCommand(bench);

    auto work = std::make_unique<Plane>();
    for (Channel channel : kChannels) {
        // Nothing of the previous channel may remain where the synthesis does not write.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) work->setUnchecked(x, y, 0.0f);
        }

        const std::int16_t countw = ReadLevelCount(bench.settings, channel);
        UnManyWave(bench.wave(channel), *work, w, h, countw);

        Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            const auto words = component.row(y);
            for (int x = 0; x < w; ++x) words[x] = restoredWord(work->atUnchecked(x, y));
        }
    }
    UnYCbCr(bench.panes);
}

}  // namespace wavebench
