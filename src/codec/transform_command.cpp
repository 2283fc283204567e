#include "codec/transform_command.h"

#include <memory>

#include "codec/multilevel.h"
#include "colour/grey_level.h"
#include "colour/rounding.h"

namespace wavebench {

void transformCommand(Workbench& bench) {
    const auto [w, h] = beginCodecCommand(bench);

    // One work plane for all three channels: each overwrites the same w x h region.
    auto work = std::make_unique<Plane>();
    for (Channel channel : kChannels) {
        // A grey word gives its level exactly; any other colour a fraction.
        const Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            const auto words = component.row(y);
            for (int x = 0; x < w; ++x) work->setUnchecked(x, y, greySampleOf(words[x]));
        }

        const std::int16_t pogr = ReadThreshold(bench.settings, channel);
        const std::int16_t countw = ReadLevelCount(bench.settings, channel);
        Plane& wave = bench.wave(channel);
        ToManyWave(*work, wave, w, h, pogr, countw);

        // The coefficient itself is the colour word: averages show as shades of red,
        // negative details as negative words.
        Pane& shown = bench.panes[coefficientPane(channel)];
        for (int y = 0; y < h; ++y) {
            const auto words = shown.row(y);
            for (int x = 0; x < w; ++x) words[x] = round32(wave.atUnchecked(x, y));
        }
    }
}

}  // namespace wavebench
