/*
 * Scores a rebuilt picture against its source, by PSNR and by SSIM. The first overload only
 * supplies a way to make the source's half of SSIM; the second does the measuring, starting from
 * NaN figures and filling in those that can be had.
 */
#include "codec/rebuild_quality.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace wavebench {

RebuildQuality rebuildQuality(const Workbench& bench) {
    // Outlives the call below, since the callback returns a reference into it.
    std::optional<SsimSource> made;
    return rebuildQuality(
        bench, [&made](const Pane& source) -> const SsimSource& { return made.emplace(source); });
}

RebuildQuality rebuildQuality(const Workbench& bench, const SsimSourceOf& sourceOf) {
    constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    RebuildQuality quality{rebuildGap(bench),
                           {kMissing, kMissing, kMissing, kMissing},
                           FiguresGap::NoPicture,
                           {kMissing, kMissing, kMissing, kMissing}};
    quality.ssimGap = quality.gap;
    if (quality.gap != FiguresGap::None) return quality;
    const PictureExtent& picture = *bench.cycle.picture;
    // A picture 200 wide in panes 152 wide is compared over 152 columns.
    const int w = std::min(picture.width, bench.panes.width());
    const int h = std::min(picture.height, bench.panes.height());
    const Pane source = paneCorner(bench.panes[PaneId::Picture1], w, h);
    const Pane rebuilt = paneCorner(bench.panes[PaneId::PictureF], w, h);
    quality.limitedPsnr = limitedSourcePsnr(source, rebuilt);
    if (w < kSsimWindow || h < kSsimWindow) {
        quality.ssimGap = FiguresGap::PictureTooSmall;
    } else {
        quality.ssimGap = FiguresGap::None;
        quality.ssim = colourSsim(sourceOf(source), rebuilt);
    }
    return quality;
}

}  // namespace wavebench
