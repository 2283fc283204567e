/*
 * Runs load, field and command steps on a workbench, with or without a report. Changing the
 * workbench and describing it are kept apart: runStep does the first, and reportStep reads the
 * result through a const reference. runSteps alternates the two for each step, because a later
 * step may replace the state that an earlier step's lines describe. Figures that could not be
 * measured carry a gap, which the report functions check before wording PSNR or SSIM.
 */
#include "frontend/steps/step_runner.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "frontend/figures/figures_table.h"
#include "frontend/steps/printable.h"

namespace wavebench {

namespace {

// The pattern must contain one conversion for a double and nothing else that takes an argument;
// text beyond 63 characters is cut.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Identical pictures have no error and so an infinite PSNR, which is worded without a unit.
std::string decibels(double value) {
    return std::isinf(value) ? std::string("inf") : format("%.2f dB", value);
}

std::string colours(const Psnr& psnr) {
    return "R " + decibels(psnr.red) + ", G " + decibels(psnr.green) + ", B " +
           decibels(psnr.blue) + ", overall " + decibels(psnr.overall);
}

// The separator depends on the channel, not on a position, so Cr has to stay first in kChannels.
std::string perChannel(const std::function<int(Channel)>& value) {
    std::string text;
    for (Channel channel : kChannels) {
        text += std::string(channel == Channel::Cr ? "" : ", ") +
                std::string(channelName(channel)) + " " + std::to_string(value(channel));
    }
    return text;
}

}  // namespace

// The two commands draw on different sources: a restore reads the level counts from the current
// settings, while a transform reads what its record kept. Field texts changed after a transform
// therefore do not alter its line.
std::string settingsReport(const Workbench& bench, Command command) {
    const auto countOf = [&](Channel c) { return int{ReadLevelCount(bench.settings, c)}; };
    if (command == Command::Restore) return "restore: level counts " + perChannel(countOf);
    // What the transform used, as it recorded it.
    const auto& record = bench.cycle.lastTransform;
    // The record is empty until a transform has been recorded, and the lambdas below dereference
    // it, so this test has to come before them.
    if (!record) return "transform: not run";
    const auto thresholdOf = [&](Channel c) { return int{record->of(c).threshold}; };
    const auto usedCountOf = [&](Channel c) { return int{record->of(c).levelCount}; };
    return "transform: thresholds " + perChannel(thresholdOf) + "; level counts " +
           perChannel(usedCountOf);
}

// There are two separate gaps: one drops both lines, the other replaces only the SSIM values with
// a reason. The limited PSNR can thus be shown without an SSIM.
std::vector<std::string> qualityReport(const Workbench& bench) {
    const RebuildQuality quality = rebuildQuality(bench);
    // With no lines from here, the restore's report still has the line from restoreReport, which
    // words its own gap.
    if (quality.gap != FiguresGap::None) return {};
    const Ssim& ssim = quality.ssim;
    std::string ssimLine = "restore: SSIM of PictureF against Picture1: ";
    if (quality.ssimGap == FiguresGap::None) {
        ssimLine += "R " + format("%.5f", ssim.red) + ", G " + format("%.5f", ssim.green) + ", B " +
                    format("%.5f", ssim.blue) + ", mean " + format("%.5f", ssim.mean);
    } else {
        ssimLine += "not measured: " + std::string(gapWords(quality.ssimGap, Language::English));
    }
    return {"restore: PSNR of PictureF against Picture1 limited to 16..234: " +
                colours(quality.limitedPsnr),
            ssimLine};
}

// The loss figures are computed once and all three lines are drawn from them, each picking a
// different share of the same ThresholdEffect values.
std::vector<std::string> transformReport(const Workbench& bench) {
    const LossFigures figures = lossFigures(bench);
    // The share is passed as a plain function pointer, which the lambdas below convert to only
    // because they capture nothing.
    const auto shares = [&figures](const char* title, double (*share)(const ThresholdEffect&)) {
        std::string line = std::string("transform: ") + title + ":";
        for (Channel channel : kChannels) {
            // The enumerator's value is the index, so the order of the threshold figures must
            // match the Channel enum.
            const ThresholdEffect& effect = figures.threshold[static_cast<std::size_t>(channel)];
            line += std::string(channel == Channel::Cr ? " " : ", ") +
                    std::string(channelName(channel)) + " " +
                    format("%.2f %%", 100.0 * share(effect));
        }
        // The overall figure comes from its own ThresholdEffect and is not the mean of the three
        // printed percentages, which would ignore how many coefficients each channel has.
        return line + ", overall " + format("%.2f %%", 100.0 * share(figures.thresholdOverall));
    };
    // Set to zero by the threshold: not 0 before it, 0 after it.
    return {shares("detail coefficients set to zero by the threshold",
                   [](const ThresholdEffect& e) { return e.dropped.share(); }),
            shares("detail coefficients 0 after the transform",
                   [](const ThresholdEffect& e) { return e.zeroed.share(); }),
            shares("detail energy kept by the threshold",
                   [](const ThresholdEffect& e) { return e.energy.share(); })};
}

std::string restoreReport(const Workbench& bench) {
    const LossFigures figures = lossFigures(bench);
    const std::string title = "restore: PSNR of PictureF against Picture1";
    // The gap is checked before the PSNR is read, so a rebuild that was not measured gives a
    // reason in place of numbers.
    if (figures.rebuildGap != FiguresGap::None) {
        return title +
               ": not measured: " + std::string(gapWords(figures.rebuildGap, Language::English));
    }
    return title + ": " + colours(figures.psnr);
}

namespace {

// Both ways of running the steps go through here, so they leave the workbench in the same state. A
// new kind of step needs a branch here and in reportStep, as the last branch takes whatever
// remains for a Command.
void runStep(Workbench& bench, const Picture& picture, const Step& step) {
    if (std::holds_alternative<LoadStep>(step)) {
        showPicture(bench, picture);
    } else if (const auto* field = std::get_if<FieldStep>(&step)) {
        // The text is stored as typed, without a check; printable is applied only when reportStep
        // echoes it.
        fieldText(bench.settings, field->field) = field->text;
    } else {
        runCommand(bench, std::get<Command>(step));
    }
}

// The report's lines of one step, as the workbench stands after it.
void reportStep(const Workbench& bench, const Picture& picture, const Step& step,
                std::vector<std::string>& report) {
    if (std::holds_alternative<LoadStep>(step)) {
        report.push_back("load: Picture1 shows the picture (" + std::to_string(picture.width) +
                         " x " + std::to_string(picture.height) + " pixels used)");
    } else if (const auto* field = std::get_if<FieldStep>(&step)) {
        report.push_back("set: " + std::string(fieldName(field->field)) + "=" +
                         printable(field->text));
    } else {
        const Command command = std::get<Command>(step);
        if (command == Command::Transform) {
            // The lines come from a temporary vector that lives as long as the loop, so moving
            // them out harms no other holder.
            for (std::string& line : transformReport(bench)) report.push_back(std::move(line));
            report.push_back(settingsReport(bench, command));
        } else if (command == Command::Restore) {
            report.push_back(restoreReport(bench));
            for (std::string& line : qualityReport(bench)) report.push_back(std::move(line));
            report.push_back(settingsReport(bench, command));
        } else {
            // Commands other than transform and restore have no figures to show and report just
            // their name.
            report.push_back(std::string(commandName(command)));
        }
    }
}

}  // namespace

std::vector<std::string> runSteps(Workbench& bench, const Picture& picture,
                                  const std::vector<Step>& steps) {
    std::vector<std::string> report;
    for (const Step& step : steps) {
        // The step must run before it is reported, since the lines describe the workbench as the
        // step left it.
        runStep(bench, picture, step);
        reportStep(bench, picture, step, report);
    }
    return report;
}

void runStepsWithoutReport(Workbench& bench, const Picture& picture,
                           const std::vector<Step>& steps) {
    for (const Step& step : steps) runStep(bench, picture, step);
}

}  // namespace wavebench
