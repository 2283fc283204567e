#include "codec/loss_figures.h"

#include "codec/entropy.h"

namespace wavebench {

LossFigures lossFigures(const Workbench& bench) {
    const auto [w, h] = codecRegion(bench.panes);
    LossFigures figures;
    for (Channel channel : kChannels) {
        const auto c = static_cast<std::size_t>(channel);
        const Plane& wave = bench.wave(channel);
        figures.zeroed[c] = zeroedDetails(wave, w, h, ReadLevelCount(bench.settings, channel),
                                          ReadThreshold(bench.settings, channel));
        figures.zeroedOverall += figures.zeroed[c];
        figures.entropy[c] = coefficientEntropy(wave, w, h);
    }
    figures.entropyOverall = (figures.entropy[0] + figures.entropy[1] + figures.entropy[2]) / 3;
    figures.psnr = colourPsnr(bench.panes[PaneId::Picture1], bench.panes[PaneId::PictureF]);
    return figures;
}

}  // namespace wavebench
