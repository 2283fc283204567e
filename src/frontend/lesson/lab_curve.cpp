/*
 * Computes rate and quality points for two codecs over the same picture. codeCornerWithLab encodes
 * and decodes Picture1's compared corner, and labCurve calls it once per target rate. cycleCurve
 * instead runs the workbench's own commands on a copy, once per threshold, and reads the loss
 * figures afterwards.
 */
#include "frontend/lesson/lab_curve.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "codec/commands.h"
#include "codec/lab/lab_codec.h"
#include "codec/loss_figures.h"
#include "codec/measures.h"
#include "frontend/figures/compared_corner.h"

namespace wavebench {

LabCornerCoded codeCornerWithLab(const Workbench& bench, std::string_view options,
                                 lab::RateTarget rate) {
    if (!bench.cycle.picture) {
        throw std::invalid_argument("no picture to code with the lab: load one first");
    }
    // The corner comes from the cycle's own loss figures, so the lab is measured over the same
    // pixels as the cycle.
    const PictureExtent corner = lossFigures(bench).compared;
    const Pane& source = bench.panes[PaneId::Picture1];
    lab::LabConfig config = lab::parseLabConfig(options);
    // Set after parsing, so the caller's rate replaces any that the options gave.
    config.rate = rate;
    const lab::LabEncoded encoded = lab::encodeLab(cornerPicture(source, corner), config);
    // Read back from the bytes, as our file is: the figures are the file's.
    const lab::LabDecoded decoded = lab::decodeLab(encoded.file);
    LabCornerCoded coded;
    coded.config = encoded.config;
    coded.fits = encoded.fits;
    coded.decoded.setPicture(decoded.picture);
    coded.figures.gap = FiguresGap::None;
    coded.figures.bytes = static_cast<double>(encoded.file.size());
    coded.figures.bitsPerPixel = bitsPerPixel(encoded.file.size(), corner);
    setDecodedFigures(coded.figures, paneCorner(source, corner.width, corner.height),
                      paneCorner(coded.decoded, corner.width, corner.height));
    return coded;
}

std::vector<RatePoint> labCurve(const Workbench& bench) {
    std::vector<RatePoint> curve;
    if (!bench.cycle.picture) return curve;
    for (const double rate : kLabCurveRates) {
        const LabCornerCoded coded =
            codeCornerWithLab(bench, kLabShownOptions, {lab::RateTarget::Kind::BitsPerPixel, rate});
        // The point takes the rate the file really came to, which can differ from the one asked
        // for.
        curve.push_back({coded.figures.bitsPerPixel, coded.figures.psnrOverall});
    }
    return curve;
}

std::vector<RatePoint> cycleCurve(const Workbench& bench) {
    std::vector<RatePoint> curve;
    if (!bench.cycle.picture) return curve;
    // On the heap: the panes and planes are more than a small stack holds.
    auto copy = std::make_unique<Workbench>();
    for (const int threshold : kCycleCurveThresholds) {
        *copy = bench;
        for (const Channel channel : kChannels) {
            copy->settings[channel].threshold = std::to_string(threshold);
        }
        try {
            // The order matters: each command works on what the one before it left in the copy.
            for (const Command command :
                 {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
                runCommand(*copy, command);
            }
        } catch (const std::exception&) {
            // Level counts the cycle refuses: the page says so by the curve's absence.
            return {};
        }
        const LossFigures loss = lossFigures(*copy);
        curve.push_back({loss.bitsPerColourPixel(), loss.psnr.overall});
    }
    return curve;
}

}  // namespace wavebench
