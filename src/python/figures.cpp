#include "python/figures.h"

#include <string>

#include "codec/entropy.h"
#include "codec/measures.h"

namespace py = pybind11;

namespace wavebench::python {

pybind11::dict lossFigures(const Workbench& bench) {
    const Pane& bounds = bench.panes[PaneId::Picture1];
    const int w = bounds.width();
    const int h = bounds.height();
    const Psnr psnr = colourPsnr(bounds, bench.panes[PaneId::PictureF]);
    py::dict figures;
    figures["psnr_r"] = psnr.red;
    figures["psnr_g"] = psnr.green;
    figures["psnr_b"] = psnr.blue;
    figures["psnr_overall"] = psnr.overall;
    // The overall zeroed share and entropy are left to the sweep, which gathers them from
    // the channels' counts; the module computes no figure of its own.
    const char* const suffix[] = {"_cr", "_y", "_cb"};  // in channel order
    for (Channel channel : kChannels) {
        figures[(std::string("zeroed") + suffix[static_cast<int>(channel)]).c_str()] =
            zeroedShare(bench.wave(channel), w, h, ReadLevelCount(bench.settings, channel),
                        ReadThreshold(bench.settings, channel));
    }
    for (Channel channel : kChannels) {
        figures[(std::string("entropy") + suffix[static_cast<int>(channel)]).c_str()] =
            coefficientEntropy(bench.wave(channel), w, h);
    }
    return figures;
}

}  // namespace wavebench::python
