/*
 * Gathers the figures of a cycle in two independent halves. The threshold and entropy figures need
 * just a transform record, while the PSNR also needs rebuildGap to find a picture, a transform of
 * it and a later restore. Both halves read the bench without changing it, and a half that cannot
 * be had is marked by its gap.
 */
#include "codec/loss_figures.h"

#include <algorithm>
#include <limits>

#include "codec/entropy.h"

namespace wavebench {

namespace {

// NaN compares unequal even to itself, so a missing figure has to be tested with isnan, not with
// ==.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

}  // namespace

FiguresGap rebuildGap(const Workbench& bench) {
    const CycleState& cycle = bench.cycle;
    // The checks follow the order of a cycle, so the earliest missing step is the one reported.
    if (!cycle.picture || cycle.picture->width <= 0 || cycle.picture->height <= 0) {
        return FiguresGap::NoPicture;
    }
    // A record left from an earlier picture has another serial and counts as no transform.
    if (!cycle.lastTransform || cycle.lastTransform->picture != cycle.pictureSerial) {
        return FiguresGap::NoTransform;
    }
    if (!cycle.restoredSinceTransform) return FiguresGap::NoRestore;
    return FiguresGap::None;
}

LossFigures lossFigures(const Workbench& bench) {
    Unthresholded made;
    // The explicit reference return type avoids a copy. Each call overwrites made, so a result
    // holds only until the next channel is asked for; the loop in the other overload finishes with
    // it before then.
    return lossFigures(bench, [&](Channel channel) -> const Unthresholded& {
        made = unthresholded(bench, channel);
        return made;
    });
}

LossFigures lossFigures(const Workbench& bench, const UnthresholdedOf& unthresholdedOf) {
    LossFigures figures;
    const auto& record = bench.cycle.lastTransform;
    if (record) {
        figures.transformGap = FiguresGap::None;
        for (Channel channel : kChannels) {
            const auto c = static_cast<std::size_t>(channel);
            const Plane& wave = bench.wave(channel);
            const Unthresholded& before = unthresholdedOf(channel);
            figures.threshold[c] =
                thresholdEffect(*before.wave, before.detailEnergy, wave, record->w, record->h,
                                record->of(channel).levelCount);
            figures.thresholdOverall += figures.threshold[c];
            figures.entropy[c] = coefficientEntropy(wave, record->w, record->h);
        }
        figures.entropyOverall = (figures.entropy[0] + figures.entropy[1] + figures.entropy[2]) / 3;
    } else {
        figures.entropy.fill(kMissing);
        figures.entropyOverall = kMissing;
    }

    if (bench.cycle.picture) {
        figures.picture = *bench.cycle.picture;
        // A picture 100 wide in a pane 128 wide is compared over 100 columns; one wider than the
        // pane is cut at the pane's width.
        figures.compared = {std::clamp(figures.picture.width, 0, bench.panes.width()),
                            std::clamp(figures.picture.height, 0, bench.panes.height())};
    }
    figures.rebuildGap = rebuildGap(bench);
    if (figures.rebuildGap == FiguresGap::None) {
        const auto [w, h] = figures.compared;
        figures.psnr = colourPsnr(paneCorner(bench.panes[PaneId::Picture1], w, h),
                                  paneCorner(bench.panes[PaneId::PictureF], w, h));
    } else {
        figures.psnr = {kMissing, kMissing, kMissing, kMissing};
    }
    return figures;
}

}  // namespace wavebench
