#include "codec/transform_command.h"

#include <memory>

#include "codec/multilevel.h"
#include "colour/rounding.h"

namespace wavebench {

void transformCommand(Workbench& bench) {
    ClampCounts(bench.settings);
    const Pane& bounds = bench.panes[PaneId::Picture1];
    const std::int16_t h = round16(bounds.scaleHeight());
    const std::int16_t w = round16(bounds.scaleWidth());

    // One work plane for all three channels: each overwrites the same w x h region.
    auto work = std::make_unique<Plane>();
    for (Channel channel : kChannels) {
        const Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A grey word gives its level exactly; any other colour a fraction.
                work->set(x, y, static_cast<float>(component.point(x, y) / 65793.0));
            }
        }

        const std::int16_t pogr = ReadThreshold(bench.settings, channel);
        const std::int16_t countw = ReadLevelCount(bench.settings, channel);
        Plane& wave = bench.wave(channel);
        ToManyWave(*work, wave, w, h, pogr, countw);

        // The coefficient itself is the colour word: averages show as shades of red,
        // negative details as negative words.
        Pane& shown = bench.panes[coefficientPane(channel)];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) shown.pset(x, y, round32(wave.at(x, y)));
        }
    }
}

}  // namespace wavebench
