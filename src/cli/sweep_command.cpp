#include "cli/sweep_command.h"

#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/arguments.h"
#include "cli/csv_writer.h"
#include "cli/loss_plot.h"
#include "cli/printable.h"
#include "cli/result_files.h"
#include "cli/sweep_options.h"
#include "cli/sweep_runner.h"

namespace wavebench {

namespace fs = std::filesystem;

namespace {

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string progressLine(const SweepProgress& p) {
    char text[160];
    if (p.settingsDone == 0 && p.picturesRead < p.pictures) {
        std::snprintf(text, sizeof text, "sweep: reading pictures %zu/%zu, %.1f s elapsed",
                      p.picturesRead, p.pictures, seconds(p.elapsed));
        return text;
    }
    const int written = std::snprintf(
        text, sizeof text, "sweep: pictures %zu/%zu, settings %zu/%zu, %.1f s elapsed",
        p.picturesDone, p.pictures, p.settingsDone, p.settings, seconds(p.elapsed));
    std::string line(text, static_cast<std::size_t>(written));
    if (p.settingsDone > 0 && p.settingsDone < p.settings) {
        const double left = seconds(p.elapsed) * static_cast<double>(p.settings - p.settingsDone) /
                            static_cast<double>(p.settingsDone);
        std::snprintf(text, sizeof text, ", about %.1f s left", left);
        line += text;
    }
    return line;
}

}  // namespace

int runSweepCommand(int& argc, char** argv) {
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    SweepRequest request;
    std::vector<std::string> pictures;
    std::vector<SweepSetting> grid;
    try {
        request = parseSweepArguments(arguments);
        if (request.help) {
            std::cout << usageText();
            return kSweepDone;
        }
        try {
            requireOutputFolder(request.outDir);
        } catch (const OutputError& error) {
            throw UsageError(error.what());
        }
        pictures = sweepPictures(request.inputs);
        grid = sweepGrid(request);
    } catch (const UsageError& error) {
        std::cerr << "wavebench-cli: " << printable(error.what(), 1000)
                  << "\n(see wavebench-cli --help)\n";
        return kSweepRefused;
    }

    // The plot's fonts need a GUI application, but never a display: the offscreen platform
    // unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const unsigned jobs =
        request.jobs > 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
    // A progress line only for a person watching; logs and pipes get the summary alone.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto showProgress = [&](const SweepProgress& progress) {
        std::cerr << '\r' << progressLine(progress) << "\033[K" << std::flush;
    };
    const SweepOutcome outcome =
        runSweep(pictures, grid, jobs,
                 terminal ? std::function<void(const SweepProgress&)>(showProgress) : nullptr);
    if (terminal) std::cerr << '\n';
    for (const std::string& message : outcome.skipped) {
        std::cerr << "wavebench-cli: skipped: " << printable(message, 1000) << '\n';
    }

    std::error_code error;
    fs::create_directories(request.outDir, error);
    if (error) {
        std::cerr << "wavebench-cli: cannot create the folder \"" << request.outDir
                  << "\": " << error.message() << '\n';
        return kSweepWriteFailed;
    }
    const std::string csv = (fs::path(request.outDir) / "sweep.csv").string();
    const std::string png = (fs::path(request.outDir) / "sweep.png").string();
    if (!writeSweepCsv(csv, outcome.rows)) {
        std::cerr << "wavebench-cli: cannot write \"" << csv << "\"\n";
        return kSweepWriteFailed;
    }
    if (!drawLossPlot(outcome.rows).save(QString::fromStdString(png), "PNG")) {
        std::cerr << "wavebench-cli: cannot write \"" << png << "\"\n";
        return kSweepWriteFailed;
    }

    const std::size_t readable = pictures.size() - outcome.skipped.size();
    std::cout << "sweep: " << readable << " picture" << (readable == 1 ? "" : "s") << " x "
              << grid.size() << " setting" << (grid.size() == 1 ? "" : "s") << " on " << jobs
              << " thread" << (jobs == 1 ? "" : "s") << "; wrote " << csv << " and " << png << '\n';
    if (!outcome.skipped.empty()) {
        std::cout << "sweep: skipped " << outcome.skipped.size() << " unreadable picture"
                  << (outcome.skipped.size() == 1 ? "" : "s") << " (named on stderr)\n";
        return kSweepSkipped;
    }
    return kSweepDone;
}

}  // namespace wavebench
