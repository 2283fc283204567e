/*
 * Gathers the rows of a sweep into curves for plotting, one group per codec and lab configuration,
 * each with a curve per picture and a mean curve over the pictures. codecRdCurves does this in two
 * passes, first collecting points and sums by key, then sorting and averaging; the other functions
 * name settings and curves and keep exact pictures from making a mean infinite.
 */
#include "frontend/sweep/rd_curves.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace wavebench {

namespace {

using SettingKey = std::tuple<std::array<int, 3>, std::array<int, 3>, int, std::string>;

// Codec and lab configuration are not in the key, because the sums are already kept apart by
// CurveKey.
SettingKey keyOf(const SweepSetting& setting) {
    return {setting.thresholds, setting.counts, setting.codecSetting, setting.labPoint};
}

// A curve per codec, and per configuration of the lab.
using CurveKey = std::pair<SweepCodec, std::string>;

// At equal x the higher PSNR comes first. A NaN in x would break the ordering; codecRdCurves drops
// such rows beforehand.
void sortPoints(std::vector<RdCurvePoint>& points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const RdCurvePoint& a, const RdCurvePoint& b) {
                         return a.x < b.x || (a.x == b.x && a.psnr > b.psnr);
                     });
}

}  // namespace

// About 95.05 dB, which is the PSNR for a peak of 255 and a mean squared error of 1/49152.
const double kExactPsnrInMean = 10.0 * std::log10(255.0 * 255.0 * 3.0 * 128.0 * 128.0);

// Only plus infinity is replaced: 40 dB and an exact picture average to about 67.5 dB instead of
// infinity.
double psnrInMean(double psnr) {
    return std::isinf(psnr) && psnr > 0 ? kExactPsnrInMean : psnr;
}

std::string settingLabel(const SweepSetting& setting) {
    const std::string value = std::to_string(setting.codecSetting);
    switch (setting.codec) {
        case SweepCodec::Jpeg:
        case SweepCodec::Webp:
            return "q" + value;
        case SweepCodec::Jpeg2000:
            return "r" + value;
        case SweepCodec::Lab:
            return setting.labPoint.empty() ? setting.labConfig : setting.labPoint;
        case SweepCodec::Wavebench:
            break;
    }
    // Equal thresholds shorten to one number: {8, 8, 8} gives "t8", {8, 4, 4} gives "t8/4/4".
    const auto& t = setting.thresholds;
    if (t[0] == t[1] && t[1] == t[2]) return "t" + std::to_string(t[0]);
    return "t" + std::to_string(t[0]) + "/" + std::to_string(t[1]) + "/" + std::to_string(t[2]);
}

std::string curveName(const CodecRdCurves& curves) {
    std::string name(sweepCodecName(curves.codec));
    if (curves.codec == SweepCodec::Lab) name += " " + curves.labConfig;
    return name;
}

std::vector<CodecRdCurves> codecRdCurves(const std::vector<PlotRow>& rows, SweepPlot plot) {
    struct Sum {
        SweepSetting setting;
        double x = 0.0, psnr = 0.0;
        std::size_t n = 0;
    };
    struct Gathered {
        std::map<std::size_t, PictureRdCurve> pictures;
        std::map<SettingKey, Sum> sums;
    };
    // The map sorts by key, so the order in which curves first appear in the rows is kept here.
    std::vector<CurveKey> order;
    std::map<CurveKey, Gathered> byCodec;
    for (const PlotRow& row : rows) {
        const bool ours = row.setting.codec == SweepCodec::Wavebench;
        const double x = plot == SweepPlot::Rate ? row.fileBitsPerPixel : row.zeroedPercent;
        // Tested before the key is noted, so a codec without a usable row gets no curve at all.
        if (std::isnan(x) || (plot == SweepPlot::Zeroed && !ours)) continue;
        const CurveKey curveKey{row.setting.codec, row.setting.labConfig};
        if (!byCodec.count(curveKey)) order.push_back(curveKey);
        Gathered& gathered = byCodec[curveKey];
        PictureRdCurve& curve = gathered.pictures[row.pictureIndex];
        curve.pictureIndex = row.pictureIndex;
        curve.picture = row.picture;
        // The picture's own curve keeps an infinite PSNR as it is; only the sum below takes the
        // finite figure.
        curve.points.push_back({row.setting, x, row.filePsnr});
        Sum& sum = gathered.sums[keyOf(row.setting)];
        sum.setting = row.setting;
        sum.x += x;
        sum.psnr += psnrInMean(row.filePsnr);
        ++sum.n;
    }
    std::vector<CodecRdCurves> curves;
    for (const CurveKey& curveKey : order) {
        Gathered& gathered = byCodec[curveKey];
        CodecRdCurves codecCurves{curveKey.first, curveKey.second, {}, {}};
        for (auto& [index, picture] : gathered.pictures) {
            sortPoints(picture.points);
            codecCurves.pictures.push_back(std::move(picture));
        }
        for (const auto& [key, sum] : gathered.sums) {
            // At least 1, since a sum is created only together with its first row. Points at x 1.0
            // and 2.0 with 40 and 50 dB average to x 1.5 and 45 dB.
            const auto n = static_cast<double>(sum.n);
            codecCurves.mean.push_back({sum.setting, sum.x / n, sum.psnr / n});
        }
        // The sums come out in the order of their setting keys, which need not be the order of x.
        sortPoints(codecCurves.mean);
        curves.push_back(std::move(codecCurves));
    }
    return curves;
}

}  // namespace wavebench
