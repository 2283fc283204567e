#include "codec/rebuild_quality.h"

namespace wavebench {

RebuildQuality rebuildQuality(const Workbench& bench) {
    const Pane& source = bench.panes[PaneId::Picture1];
    const Pane& rebuilt = bench.panes[PaneId::PictureF];
    return {limitedSourcePsnr(source, rebuilt), colourSsim(source, rebuilt)};
}

}  // namespace wavebench
