#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "codec/channel_settings.h"
#include "codec/channels.h"
#include "codec/loss_figures.h"
#include "codec/plane.h"
#include "codec/rebuild_quality.h"
#include "codec/ssim.h"
#include "codec/threshold_effect.h"
#include "codec/workbench_state.h"

namespace wavebench {

// What every setting of one picture has in common in a sweep: the source's half of SSIM
// and each channel's transform at threshold 0 for each level count. The first setting
// that needs a part makes it, on whichever thread runs it, and the others read it; every
// figure comes out as if each setting had made its own.
class SharedPictureWork {
  public:
    // Given the compared area of the picture's source pane.
    const SsimSource& ssimSource(const Pane& source);
    // Of the workbench's last transform, made from this picture.
    const Unthresholded& unthresholded(const Workbench& bench, Channel channel);

    // For lossFigures and rebuildQuality.
    UnthresholdedOf unthresholdedOf(const Workbench& bench);
    SsimSourceOf ssimSources();

  private:
    std::once_flag ssimMade_;
    std::unique_ptr<SsimSource> ssim_;

    struct Wave {
        std::once_flag once;
        Unthresholded made;
    };
    std::array<std::array<Wave, kMostLevels + 1>, kChannels.size()> waves_;
};

}  // namespace wavebench
