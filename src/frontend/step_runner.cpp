/*
 * Runs a list of load, field and command steps on a workbench and gathers report lines as it goes.
 * Each command changes the workbench first, and the report functions then compute their figures
 * from the state it left, so a report has to be made before the next step runs. The small helpers
 * at the top share the wording of decibels, colours and channels among the lines.
 */
#include "frontend/step_runner.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "frontend/printable.h"

namespace wavebench {

namespace {

// The pattern must hold exactly one conversion for a double. snprintf cuts the text at 63
// characters, so a huge value is shortened and does not overrun the buffer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// PSNR is infinite when two pictures are identical, since the mean squared error is 0; that prints
// as "inf" without a unit.
std::string decibels(double value) {
    return std::isinf(value) ? std::string("inf") : format("%.2f dB", value);
}

std::string colours(const Psnr& psnr) {
    return "R " + decibels(psnr.red) + ", G " + decibels(psnr.green) + ", B " +
           decibels(psnr.blue) + ", overall " + decibels(psnr.overall);
}

// The comma is left out for Cr alone, so the text comes out right only while Cr is first in
// kChannels. Counts 4, 5 and 4 give "Cr 4, Y 5, Cb 4", given those channel names.
std::string perChannel(const std::function<int(Channel)>& value) {
    std::string text;
    for (Channel channel : kChannels) {
        text += std::string(channel == Channel::Cr ? "" : ", ") +
                std::string(channelName(channel)) + " " + std::to_string(value(channel));
    }
    return text;
}

}  // namespace

// The numbers are read from the settings at the time of the call, so call this right after the
// command, before a field step changes them.
std::string settingsReport(const Workbench& bench, Command command) {
    const auto countOf = [&](Channel c) { return int{ReadLevelCount(bench.settings, c)}; };
    if (command == Command::Restore) return "restore: level counts " + perChannel(countOf);
    const auto thresholdOf = [&](Channel c) { return int{ReadThreshold(bench.settings, c)}; };
    return "transform: thresholds " + perChannel(thresholdOf) + "; level counts " +
           perChannel(countOf);
}

// One rebuildQuality call serves both lines, so the PSNR and SSIM shown belong to the same state
// of the workbench.
std::vector<std::string> qualityReport(const Workbench& bench) {
    const RebuildQuality quality = rebuildQuality(bench);
    const Ssim& ssim = quality.ssim;
    return {"restore: PSNR of PictureF against Picture1 limited to 16..234: " +
                colours(quality.limitedPsnr),
            "restore: SSIM of PictureF against Picture1: R " + format("%.5f", ssim.red) + ", G " +
                format("%.5f", ssim.green) + ", B " + format("%.5f", ssim.blue) + ", mean " +
                format("%.5f", ssim.mean)};
}

std::string transformReport(const Workbench& bench) {
    const LossFigures figures = lossFigures(bench);
    std::string line = "transform: detail coefficients set to zero by the threshold:";
    for (Channel channel : kChannels) {
        // The enumerator's value is the index into the figures, so the array's order has to follow
        // the Channel enum. A share is a fraction: 0.25 prints as "25.00 %".
        const double share = figures.zeroed[static_cast<std::size_t>(channel)].share();
        line += std::string(channel == Channel::Cr ? " " : ", ") +
                std::string(channelName(channel)) + " " + format("%.2f %%", 100.0 * share);
    }
    return line;
}

// This computes the whole set of loss figures and uses only the PSNR, so each call costs a full
// measurement.
std::string restoreReport(const Workbench& bench) {
    const Psnr psnr = lossFigures(bench).psnr;
    return "restore: PSNR of PictureF against Picture1: " + colours(psnr);
}

// Steps take effect one after another on the same workbench, so a field step affects only the
// commands after it.
std::vector<std::string> runSteps(Workbench& bench, const Picture& picture,
                                  const std::vector<Step>& steps) {
    std::vector<std::string> report;
    for (const Step& step : steps) {
        if (std::holds_alternative<LoadStep>(step)) {
            showPicture(bench, picture);
            report.push_back("load: Picture1 shows the picture (" + std::to_string(picture.width) +
                             " x " + std::to_string(picture.height) + " pixels used)");
        } else if (const auto* field = std::get_if<FieldStep>(&step)) {
            // The text goes into the settings as typed, with no check here; only the copy echoed
            // in the report passes through printable.
            fieldText(bench.settings, field->field) = field->text;
            report.push_back("set: " + std::string(fieldName(field->field)) + "=" +
                             printable(field->text));
        } else {
            // Load and field steps are handled above, so the variant holds a Command here;
            // std::get would throw for another alternative.
            const Command command = std::get<Command>(step);
            runCommand(bench, command);
            if (command == Command::Transform) {
                report.push_back(transformReport(bench));
                report.push_back(settingsReport(bench, command));
            } else if (command == Command::Restore) {
                report.push_back(restoreReport(bench));
                // The temporary vector lives until the loop ends and nobody else holds its lines,
                // so they can be moved out.
                for (std::string& line : qualityReport(bench)) report.push_back(std::move(line));
                report.push_back(settingsReport(bench, command));
            } else {
                report.push_back(std::string(commandName(command)));
            }
        }
    }
    return report;
}

}  // namespace wavebench
