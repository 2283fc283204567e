#include "codec/restore_command.h"

#include <memory>

#include "codec/multilevel.h"
#include "colour/rounding.h"
#include "colour/ycbcr_synthesis.h"

namespace wavebench {

void restoreCommand(Workbench& bench) {
    ClampCounts(bench.settings);
    const Pane& bounds = bench.panes[PaneId::Picture1];
    const std::int16_t h = round16(bounds.scaleHeight());
    const std::int16_t w = round16(bounds.scaleWidth());

    auto work = std::make_unique<Plane>();
    for (Channel channel : kChannels) {
        // Nothing of the previous channel may remain where the synthesis does not write.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) work->set(x, y, 0.0f);
        }

        const std::int16_t countw = ReadLevelCount(bench.settings, channel);
        UnManyWave(bench.wave(channel), *work, w, h, countw);

        // Only the lower limit is needed: the synthesis never writes above 234, and a
        // position it leaves at 0 shows as level 16.
        Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::int32_t level = round32(work->at(x, y));
                if (level < kWorkingLow) level = kWorkingLow;
                component.pset(x, y, greyWord(level));
            }
        }
    }
    UnYCbCr(bench.panes);
}

}  // namespace wavebench
