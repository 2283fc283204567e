/*
 * Turns the rows of a sweep into one JSON object, built up as a string. The rows are first grouped
 * into curves per codec, and one codec is picked as the reference. Each codec, the reference
 * included, is then compared with it by mean curve and picture by picture. The helpers return
 * fragments, and every double passes through number(), which keeps the text valid JSON. When the
 * rows hold no curves of the reference, the points are still written and the comparisons come out
 * as null.
 */
#include "frontend/sweep/sweep_summary.h"

#include <cmath>

#include "frontend/files/csv_writer.h"
#include "frontend/files/json_text.h"
#include "frontend/sweep/bjontegaard.h"
#include "frontend/sweep/rd_curves.h"

namespace wavebench {

namespace {

// JSON has no infinity or NaN, so either becomes null.
std::string number(double value) {
    return std::isfinite(value) ? csvNumber(value) : "null";
}

std::vector<RdPoint> rdPoints(const std::vector<RdCurvePoint>& points) {
    std::vector<RdPoint> out;
    for (const RdCurvePoint& p : points) out.push_back({p.x, p.psnr});
    return out;
}

// An infinite PSNR becomes null with the "exact" mark, a NaN one null without it, so a reader can
// tell them apart.
std::string pointsJson(const std::vector<RdCurvePoint>& points) {
    std::string json = "[";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const RdCurvePoint& p = points[i];
        json += std::string(i ? ", " : "") +
                "{\"setting\": " + jsonString(settingLabel(p.setting)) +
                ", \"bits_per_pixel\": " + number(p.x) + ", \"psnr\": " + number(p.psnr) +
                (std::isinf(p.psnr) ? ", \"exact\": true" : "") + "}";
    }
    return json + "]";
}

// Members without braces, so that callers can set them beside others in an object.
std::string bdJson(const Bjontegaard& bd) {
    return "\"bd_rate_percent\": " + number(bd.bdRate) + ", \"bd_psnr_db\": " + number(bd.bdPsnr);
}

// Matches by position, not by path, so a file listed twice is compared with its own entry; null
// when the reference has no curve for the picture.
const PictureRdCurve* pictureCurve(const CodecRdCurves& codec, std::size_t pictureIndex) {
    for (const PictureRdCurve& curve : codec.pictures) {
        if (curve.pictureIndex == pictureIndex) return &curve;
    }
    return nullptr;
}

}  // namespace

std::string sweepSummaryJson(const std::vector<PlotRow>& rows, SweepCodec reference) {
    const std::vector<CodecRdCurves> curves = codecRdCurves(rows, SweepPlot::Rate);
    const CodecRdCurves* ref = nullptr;
    // The lab as the reference: its first configuration.
    for (const CodecRdCurves& codec : curves) {
        // Points into curves, which must therefore stay unchanged while ref is used.
        if (codec.codec == reference && !ref) ref = &codec;
    }
    std::string json = "{\n";
    json += "    \"reference\": " + jsonString(std::string(sweepCodecName(reference))) + ",\n";
    if (ref && ref->codec == SweepCodec::Lab) {
        json += "    \"reference_lab\": " + jsonString(ref->labConfig) + ",\n";
    }
    json += "    \"exact_psnr_in_mean\": " + number(kExactPsnrInMean) + ",\n";
    json += "    \"codecs\": [";
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const CodecRdCurves& codec = curves[c];
        json +=
            std::string(c ? "," : "") +
            "\n      {\"codec\": " + jsonString(std::string(sweepCodecName(codec.codec))) +
            (codec.codec == SweepCodec::Lab ? ", \"lab\": " + jsonString(codec.labConfig) : "") +
            ",\n";
        const Bjontegaard ofMeans =
            ref ? bjontegaard(rdPoints(ref->mean), rdPoints(codec.mean)) : bjontegaard({}, {});
        json += "       \"mean\": {\"points\": " + pointsJson(codec.mean) + ", " + bdJson(ofMeans) +
                "},\n";
        json += "       \"pictures\": [";
        Bjontegaard sum{0.0, 0.0};
        std::size_t counted = 0;
        for (std::size_t p = 0; p < codec.pictures.size(); ++p) {
            const PictureRdCurve& picture = codec.pictures[p];
            const PictureRdCurve* against =
                ref ? pictureCurve(*ref, picture.pictureIndex) : nullptr;
            const Bjontegaard bd =
                against ? bjontegaard(rdPoints(against->points), rdPoints(picture.points))
                        : bjontegaard({}, {});
            // A picture counts only when both figures are finite, so both means cover the same
            // pictures: rates of -10, NaN and -20 give -30 / 2 = -15.
            if (std::isfinite(bd.bdRate) && std::isfinite(bd.bdPsnr)) {
                sum.bdRate += bd.bdRate;
                sum.bdPsnr += bd.bdPsnr;
                ++counted;
            }
            json += std::string(p ? "," : "") +
                    "\n         {\"file\": " + jsonString(picture.picture) +
                    ", \"points\": " + pointsJson(picture.points) + ", " + bdJson(bd) + "}";
        }
        json += "\n       ],\n";
        const double n = static_cast<double>(counted);
        // With nothing counted, the comparison of no points stands in for a division by zero.
        const Bjontegaard meanOfPictures =
            counted ? Bjontegaard{sum.bdRate / n, sum.bdPsnr / n} : bjontegaard({}, {});
        json += "       \"mean_of_pictures\": {" + bdJson(meanOfPictures) +
                ", \"pictures_counted\": " + std::to_string(counted) + "}}";
    }
    return json + "\n    ]\n  }";
}

}  // namespace wavebench
