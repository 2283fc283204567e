#include "cli/sweep_command.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/loss_plot.h"
#include "cli/result_files.h"
#include "frontend/csv_writer.h"
#include "frontend/sweep_record.h"
#include "frontend/sweep_runner.h"
#include "pictures/picture_loader.h"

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

std::string sha256Of(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    // As typed, before the application object takes out any argument of its own.
    const std::vector<std::string> commandLine(argv, argv + argc);
    const std::vector<std::string> pictures = sweepPictures(request.inputs);
    const std::vector<SweepSetting> grid = sweepGrid(request);

    // The plot's fonts need a GUI application, but never a display: the offscreen platform
    // unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const unsigned jobs = sweepThreads(request);
    // A progress line only for a person watching; logs and pipes get the summary alone.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto showProgress = [&](const SweepProgress& progress) {
        std::cerr << '\r' << progressLine(progress) << "\033[K" << std::flush;
    };
    const SweepOutcome outcome =
        runSweep(pictures, grid, jobs, loadPictureFile,
                 terminal ? std::function<void(const SweepProgress&)>(showProgress) : nullptr);
    if (terminal) std::cerr << '\n';
    for (const std::string& message : outcome.skipped) {
        reportError("skipped: " + message);
    }

    std::error_code error;
    fs::create_directories(request.outDir, error);
    if (error) {
        reportError("cannot create the folder \"" + request.outDir + "\": " + error.message());
        return ExitStatus::WriteFailed;
    }
    const std::string csv = (fs::path(request.outDir) / "sweep.csv").string();
    const std::string png = (fs::path(request.outDir) / "sweep.png").string();
    const FigureSet figures = sweepFigureSet(request);
    if (!writeSweepCsv(csv, outcome.rows, figures)) {
        reportError("cannot write \"" + csv + "\"");
        return ExitStatus::WriteFailed;
    }
    if (!drawLossPlot(outcome.rows, request.plot, figures)
             .save(QString::fromStdString(png), "PNG")) {
        reportError("cannot write \"" + png + "\"");
        return ExitStatus::WriteFailed;
    }
    const std::string json = (fs::path(request.outDir) / "sweep.json").string();
    if (!writeText(json,
                   sweepJson(sweepRecord(commandLine, pictures, outcome, sha256Of), request))) {
        reportError("cannot write \"" + json + "\"");
        return ExitStatus::WriteFailed;
    }

    const std::size_t readable = pictures.size() - outcome.skipped.size();
    std::cout << "sweep: " << readable << " picture" << (readable == 1 ? "" : "s") << " x "
              << grid.size() << " setting" << (grid.size() == 1 ? "" : "s") << " on " << jobs
              << " thread" << (jobs == 1 ? "" : "s") << "; wrote " << csv << ", " << png << " and "
              << json << '\n';
    if (!outcome.skipped.empty()) {
        std::cout << "sweep: skipped " << outcome.skipped.size() << " unreadable picture"
                  << (outcome.skipped.size() == 1 ? "" : "s") << " (named on stderr)\n";
        return ExitStatus::Skipped;
    }
    return ExitStatus::Done;
}

}  // namespace wavebench
