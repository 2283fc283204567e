#include "cli/sweep_command.h"

#include <unistd.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/loss_plot.h"
#include "cli/result_files.h"
#include "frontend/csv_writer.h"
#include "frontend/printable.h"
#include "frontend/sweep_folder_lock.h"
#include "frontend/sweep_record.h"
#include "frontend/sweep_runner.h"
#include "frontend/whole_file.h"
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

std::string pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png.toStdString();
}

}  // namespace

ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    // As typed, before the application object takes out any argument of its own.
    const std::vector<std::string> commandLine(argv, argv + argc);
    std::vector<LeftOutEntry> leftOut;
    const std::vector<std::string> pictures = sweepPictures(request.inputs, leftOut);
    const std::vector<SweepSetting> grid = sweepGrid(request);

    // The folder is taken before any work, so a second sweep into it fails at once rather
    // than after minutes with one of the two tables lost.
    std::error_code error;
    fs::create_directories(request.outDir, error);
    if (error) {
        reportError("cannot create the folder \"" + request.outDir + "\": " + error.message());
        return ExitStatus::WriteFailed;
    }
    std::optional<SweepFolderLock> lock;
    try {
        lock.emplace(request.outDir);
    } catch (const std::runtime_error& busy) {
        reportError(busy.what());
        return ExitStatus::WriteFailed;
    }
    const std::string csv = (fs::path(request.outDir) / "sweep.csv").string();
    const std::string png = (fs::path(request.outDir) / "sweep.png").string();
    const std::string json = (fs::path(request.outDir) / "sweep.json").string();
    if (fs::exists(fs::symlink_status(csv, error))) {
        std::cerr << "sweep: \"" << printable(csv)
                  << "\" exists and is replaced once the new sweep is complete\n";
    }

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
    for (const LeftOutEntry& entry : leftOut) {
        std::cerr << "sweep: left out \"" << printable(entry.name) << "\": " << entry.reason
                  << '\n';
    }

    // The table, the plot and the record go in together or not at all: a full disk leaves
    // the earlier sweep's three files byte for byte.
    WholeFiles files;
    std::optional<std::string> failed = files.add(csv, sweepCsv(outcome.rows));
    if (!failed) {
        const std::string plot = pngBytes(drawLossPlot(outcome.rows, request.plot));
        failed = plot.empty() ? "cannot write \"" + png + "\": the PNG encoder failed"
                              : files.add(png, plot);
    }
    if (!failed) {
        SweepRecord record = sweepRecord(commandLine, pictures, outcome, sha256Of);
        record.leftOut = leftOut;
        failed = files.add(json, sweepJson(record, request));
    }
    if (!failed) failed = files.commit();
    if (failed) {
        reportError(*failed);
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
