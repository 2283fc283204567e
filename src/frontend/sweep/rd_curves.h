#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

// An exact rebuild counts in a mean over pictures as this PSNR: that of a single level
// wrong by one in one colour of one pixel of a full 128 x 128 pane, 10 log10(255^2 x 3 x
// 128^2) = 95.05 dB. No rebuild that is not exact reaches it (a picture has at most that
// many levels), so a mean of finite PSNRs is the plain mean, and one exact picture leaves
// it finite instead of infinite.
double psnrInMean(double psnr);
extern const double kExactPsnrInMean;

// A setting's short name on the plot and in sweep.json: ours "t16" (or "t10/5/10" when the
// channels differ), JPEG and WebP "q50" (quality), JPEG 2000 "r24" (compression ratio), the
// lab its point ("rate=1bpp"), or its configuration when that names its own point.
std::string settingLabel(const SweepSetting& setting);

struct RdCurvePoint {
    SweepSetting setting;
    double x = 0.0;     // the real file's bits per colour pixel, or the zeroed share (%)
    double psnr = 0.0;  // of the picture decoded from the file; a mean's per psnrInMean
};
struct PictureRdCurve {
    std::size_t pictureIndex = 0;
    std::string picture;
    std::vector<RdCurvePoint> points;  // left to right, at one x the better PSNR first
};
// One codec's curves in a sweep with real files: one per picture, and their mean, setting
// by setting, of x and of the PSNR (psnrInMean). Each configuration of the lab is a codec
// of its own.
struct CodecRdCurves {
    SweepCodec codec = SweepCodec::Wavebench;
    std::string labConfig;                 // the lab's only: its configuration as given (--lab)
    std::vector<PictureRdCurve> pictures;  // in the order of the pictures
    std::vector<RdCurvePoint> mean;
};

// The curves' name on the plot: the codec's, the lab's followed by its configuration.
std::string curveName(const CodecRdCurves& curves);

// The codecs (and the lab's configurations) in the order their rows come, against the file's rate
// (SweepPlot::Rate) or the zeroed share (SweepPlot::Zeroed, which only ours has). Rows without a
// file's figure are left out.
std::vector<CodecRdCurves> codecRdCurves(const std::vector<PlotRow>& rows, SweepPlot plot);

}  // namespace wavebench
