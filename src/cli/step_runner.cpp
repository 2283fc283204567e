/*
 * Carries out load, set and command steps on a workbench and words a report line for each. A step
 * changes the workbench first and its line is made afterwards, so the transform and restore lines
 * take their loss figures from the state that step has just left.
 */
#include "cli/step_runner.h"

#include <cmath>
#include <cstdio>

#include "cli/printable.h"
#include "codec/loss_figures.h"

namespace wavebench {

namespace {

std::string format(const char* pattern, double value) {
    // A number too long for the buffer is cut to 63 characters, not written past its end.
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string decibels(double value) {
    return std::isinf(value) ? std::string("inf") : format("%.2f dB", value);
}

}  // namespace

std::string transformReport(const Workbench& bench) {
    const LossFigures figures = lossFigures(bench);
    std::string line = "transform: detail coefficients set to zero by the threshold:";
    for (Channel channel : kChannels) {
        const double share = figures.zeroed[static_cast<std::size_t>(channel)].share();
        // Cr gets a space and the others a comma, which reads right only while kChannels begins
        // with Cr. A share of 0.125 prints as 12.50 %.
        line += std::string(channel == Channel::Cr ? " " : ", ") +
                std::string(channelName(channel)) + " " + format("%.2f %%", 100.0 * share);
    }
    return line;
}

std::string restoreReport(const Workbench& bench) {
    const Psnr psnr = lossFigures(bench).psnr;
    return "restore: PSNR of PictureF against Picture1: R " + decibels(psnr.red) + ", G " +
           decibels(psnr.green) + ", B " + decibels(psnr.blue) + ", overall " +
           decibels(psnr.overall);
}

std::vector<std::string> runSteps(Workbench& bench, const Picture& picture,
                                  const std::vector<Step>& steps) {
    std::vector<std::string> report;
    for (const Step& step : steps) {
        if (std::holds_alternative<LoadStep>(step)) {
            showPicture(bench, picture);
            report.push_back("load: Picture1 shows the picture (" + std::to_string(picture.width) +
                             " x " + std::to_string(picture.height) + " pixels used)");
        } else if (const auto* field = std::get_if<FieldStep>(&step)) {
            // The setting keeps the text as given; only the copy in the report goes through
            // printable.
            fieldText(bench.settings, field->field) = field->text;
            report.push_back("set: " + std::string(fieldName(field->field)) + "=" +
                             printable(field->text));
        } else {
            // Throws std::bad_variant_access for a kind of step not handled above, so a new kind
            // needs its own branch.
            const Command command = std::get<Command>(step);
            runCommand(bench, command);
            if (command == Command::Transform) {
                report.push_back(transformReport(bench));
            } else if (command == Command::Restore) {
                report.push_back(restoreReport(bench));
            } else {
                report.push_back(std::string(commandName(command)));
            }
        }
    }
    return report;
}

}  // namespace wavebench
