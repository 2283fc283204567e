#include "python/figures.h"

#include <array>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"

namespace py = pybind11;

namespace wavebench::python {

pybind11::dict lossFigures(const Workbench& bench) {
    const LossFigures loss = wavebench::lossFigures(bench);
    const RebuildQuality quality = rebuildQuality(bench);
    py::dict figures;
    constexpr std::array<const char*, 3> kSuffix = {"_cr", "_y", "_cb"};  // channel order
    for (std::size_t c = 0; c < kSuffix.size(); ++c) {
        figures[py::str(std::string("zeroed") + kSuffix[c])] = loss.zeroed[c].share();
    }
    figures["zeroed_overall"] = loss.zeroedOverall.share();
    for (std::size_t c = 0; c < kSuffix.size(); ++c) {
        figures[py::str(std::string("entropy") + kSuffix[c])] = loss.entropy[c];
    }
    figures["entropy_overall"] = loss.entropyOverall;
    const auto addPsnr = [&](const std::string& prefix, const Psnr& psnr) {
        figures[py::str(prefix + "_r")] = psnr.red;
        figures[py::str(prefix + "_g")] = psnr.green;
        figures[py::str(prefix + "_b")] = psnr.blue;
        figures[py::str(prefix + "_overall")] = psnr.overall;
    };
    addPsnr("psnr", loss.psnr);
    addPsnr("psnr_limited", quality.limitedPsnr);
    figures["ssim"] = quality.ssim.mean;
    return figures;
}

}  // namespace wavebench::python
