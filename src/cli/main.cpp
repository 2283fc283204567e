// wavebench-cli: the workbench's pipeline without a window, for scripted experiments.

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/arguments.h"
#include "cli/coefficient_file_command.h"
#include "cli/result_files.h"
#include "cli/sweep_command.h"
#include "frontend/lesson/difference_picture.h"
#include "frontend/steps/picture_region.h"
#include "frontend/steps/step_runner.h"
#include "pictures/picture_loader.h"
#include "pictures/qt_messages.h"

namespace {

std::string diffReport(const wavebench::DifferencePicture& diff) {
    return "diff: largest |PictureF - Picture1|: R " + std::to_string(diff.largest[0]) + ", G " +
           std::to_string(diff.largest[1]) + ", B " + std::to_string(diff.largest[2]) +
           "; amplified x" + std::to_string(diff.factor) + " into diff.png";
}

// The plain run: the steps on one picture, then every result written into the folder.
wavebench::ExitStatus runPlainCommand(const wavebench::RunRequest& request, int& argc,
                                      char** argv) {
    using namespace wavebench;
    requireOutputFolder(request.outDir);
    // The image plugins are found through the application object; no display is needed.
    QCoreApplication app(argc, argv);
    try {
        Picture picture = loadPictureTopLeft(request.picture, decodedSide(request.region));
        if (request.region) picture = regionOf(picture, *request.region);
        auto bench = std::make_unique<Workbench>();
        for (const std::string& line : runSteps(*bench, picture, request.steps)) {
            std::cout << line << '\n';
        }
        std::optional<DifferencePicture> diff;
        if (request.diff) {
            diff.emplace(
                differencePicture(bench->panes[PaneId::Picture1], bench->panes[PaneId::PictureF]));
        }
        writeResults(*bench, request.outDir, diff ? &diff->pane : nullptr);
        std::cout << "wrote 11 panes (.png, .npy), 3 planes (.npy) and settings.txt to "
                  << request.outDir << '\n';
        if (diff) std::cout << diffReport(*diff) << '\n';
        return ExitStatus::Done;
    } catch (const PictureLoadError& error) {
        reportError(error.what());
        return ExitStatus::Refused;
    } catch (const OutputError& error) {
        reportError(error.what());
        return ExitStatus::WriteFailed;
    }
}

// The report is part of the results: a full disk or a closed pipe behind standard output
// fails the run as a file that cannot be written does.
int reportWritten(wavebench::ExitStatus status) {
    using namespace wavebench;
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) {
        return exitCode(status);
    }
    // The failed write lies behind buffering, so no reason of it is left to tell.
    reportError("cannot write the report to standard output");
    return exitCode(status == ExitStatus::Done || status == ExitStatus::Skipped
                        ? ExitStatus::WriteFailed
                        : status);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavebench;
    quietQtWarnings();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Both commands read their arguments, and answer --help and --version, before anything
    // else happens; a refusal of either is reported here, in one wording.
    try {
        const TwinRequest request = parseTwinArguments(arguments);
        if (const Mode mode = modeOf(request); mode != Mode::Run) {
            return reportWritten(answer(mode, helpOf(request)));
        }
        if (const auto* sweep = std::get_if<SweepRequest>(&request)) {
            return reportWritten(runSweepCommand(*sweep, argc, argv));
        }
        if (const auto* merge = std::get_if<MergeRequest>(&request)) {
            return reportWritten(runMergeCommand(*merge, argc, argv));
        }
        if (const auto* encode = std::get_if<EncodeRequest>(&request)) {
            return reportWritten(runEncodeCommand(*encode, argc, argv));
        }
        if (const auto* decode = std::get_if<DecodeRequest>(&request)) {
            return reportWritten(runDecodeCommand(*decode));
        }
        return reportWritten(runPlainCommand(std::get<RunRequest>(request), argc, argv));
    } catch (const UsageError& error) {
        reportError(error.what(), Hint::SeeHelp);
        return exitCode(ExitStatus::Refused);
    } catch (const std::exception& error) {
        // A fault no command foresaw (a codec library that throws, memory running out) ends
        // the run with its reason rather than an abort; whatever was written stays whole.
        reportError(error.what());
        return exitCode(ExitStatus::WriteFailed);
    }
}
