// wavebench-cli: the workbench's pipeline without a window, for scripted experiments.

#include <QCoreApplication>
#include <iostream>
#include <memory>

#include "cli/arguments.h"
#include "cli/difference_picture.h"
#include "cli/printable.h"
#include "cli/qt_messages.h"
#include "cli/result_files.h"
#include "cli/step_runner.h"
#include "cli/sweep_command.h"
#include "pictures/picture_loader.h"

namespace {

std::string diffReport(const wavebench::DifferencePicture& diff) {
    return "diff: largest |PictureF - Picture1|: R " + std::to_string(diff.largest[0]) + ", G " +
           std::to_string(diff.largest[1]) + ", B " + std::to_string(diff.largest[2]) +
           "; amplified x" + std::to_string(diff.factor) + " into diff.png";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavebench;
    quietQtWarnings();
    if (argc > 1 && std::string(argv[1]) == "sweep") return runSweepCommand(argc, argv);

    // The image plugins are found through the application object; no display is needed.
    QCoreApplication app(argc, argv);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        const RunRequest request = parseArguments(arguments);
        if (request.help) {
            std::cout << usageText();
            return 0;
        }
        try {
            requireOutputFolder(request.outDir);
        } catch (const OutputError& error) {
            throw UsageError(error.what());  // refused before any work, like any bad argument
        }
        const Picture picture = loadPictureFile(request.picture);

        auto bench = std::make_unique<Workbench>();
        for (const std::string& line : runSteps(*bench, picture, request.steps)) {
            std::cout << line << '\n';
        }
        writeResults(*bench, request.outDir);
        std::cout << "wrote 11 panes (.png, .npy), 3 planes (.npy) and settings.txt to "
                  << request.outDir << '\n';
        if (request.diff) {
            const DifferencePicture diff =
                differencePicture(bench->panes[PaneId::Picture1], bench->panes[PaneId::PictureF]);
            writePanePicture(diff.pane, request.outDir, "diff");
            std::cout << diffReport(diff) << '\n';
        }
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "wavebench-cli: " << printable(error.what(), 1000)
                  << "\n(see wavebench-cli --help)\n";
        return 1;
    } catch (const PictureLoadError& error) {
        std::cerr << "wavebench-cli: " << printable(error.what(), 1000) << '\n';
        return 1;
    } catch (const OutputError& error) {
        std::cerr << "wavebench-cli: " << printable(error.what(), 1000) << '\n';
        return 2;
    }
}
