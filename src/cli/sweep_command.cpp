#include "cli/sweep_command.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

#include "cli/loss_plot.h"
#include "cli/result_files.h"
#include "frontend/files/csv_writer.h"
#include "frontend/steps/printable.h"
#include "frontend/sweep/sweep_folder_lock.h"
#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_record.h"
#include "frontend/sweep/sweep_runner.h"
#include "frontend/files/whole_file.h"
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

// Set by SIGINT or SIGTERM; the sweep then starts no more cycles. A lock-free atomic, so the
// handler may set it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int) {
    stopRequested = true;
}

// While a sweep runs, Ctrl-C or a TERM stops it with what is finished written; the
// handler is taken away by its first signal (SA_RESETHAND), so a second one ends the
// program at once, as it would have without.
class StopSignals {
  public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// The journal's records, appended as pictures finish, each by one write so a sweep killed
// at any moment leaves whole records and at most one cut short (which a reader drops).
class JournalFile {
  public:
    explicit JournalFile(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) failed_ = true;
    }
    ~JournalFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    void append(const std::string& text) {
        std::string_view left = text;
        while (!failed_ && !left.empty()) {
            const ssize_t written = ::write(fd_, left.data(), left.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                failed_ = true;
                break;
            }
            left.remove_prefix(std::size_t(written));
        }
    }
    // Whether a record could not be written: the results are whole all the same, but a
    // --resume would run those pictures again.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
};

// The part of the table that is final: the held pictures in order, up to the first one
// not finished.
struct TableSoFar {
    std::string csv;
    std::vector<PlotRow> plot;
    std::vector<std::size_t> pictures;  // held pictures it covers, skipped ones included
    std::size_t skipped = 0;
};

TableSoFar tableSoFar(const SweepIdentity& identity, const std::vector<std::size_t>& held,
                      const std::map<std::size_t, FinishedPicture>& finished,
                      const std::vector<SweepSetting>& grid, FigureSet set) {
    TableSoFar table;
    table.csv = sweepCsvHeader(set);
    for (std::size_t index : held) {
        const auto found = finished.find(index);
        if (found == finished.end()) break;
        table.pictures.push_back(index);
        if (found->second.skipped) {
            ++table.skipped;
            continue;
        }
        for (std::size_t k = 0; k < found->second.rows.size(); ++k) {
            const FinishedRow& row = found->second.rows[k];
            table.csv += row.csv;
            table.plot.push_back({index, identity.pictures[index], grid[k], row.bitsPerColourPixel,
                                  row.zeroedPercent, row.psnr, row.fileBitsPerPixel, row.filePsnr});
        }
    }
    return table;
}

// sweep.csv, sweep.png and sweep.json together or not at all: a full disk leaves the
// earlier sweep's three files byte for byte.
std::optional<std::string> writeSweepFiles(const std::string& dir, const TableSoFar& table,
                                           const SweepRecord& record, const SweepOptions& options) {
    const std::string csv = (fs::path(dir) / "sweep.csv").string();
    const std::string png = (fs::path(dir) / "sweep.png").string();
    const std::string json = (fs::path(dir) / "sweep.json").string();
    WholeFiles files;
    if (std::optional<std::string> failed = files.add(csv, table.csv)) return failed;
    const std::string plot =
        pngBytes(drawLossPlot(table.plot, options.plot, sweepFigureSet(options)));
    if (plot.empty()) return "cannot write \"" + png + "\": the PNG encoder failed";
    if (std::optional<std::string> failed = files.add(png, plot)) return failed;
    if (std::optional<std::string> failed = files.add(json, sweepJson(record, options))) {
        return failed;
    }
    return files.commit();
}

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string journalPathIn(const std::string& dir) {
    return (fs::path(dir) / "sweep.journal").string();
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// The folder made and held for this process alone; a message when it cannot be.
std::optional<std::string> takeFolder(const std::string& dir,
                                      std::optional<SweepFolderLock>& lock) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return "cannot create the folder \"" + dir + "\": " + error.message();
    try {
        lock.emplace(dir);
    } catch (const std::runtime_error& busy) {
        return std::string(busy.what());
    }
    return std::nullopt;
}

}  // namespace

ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    // As typed, before the application object takes out any argument of its own.
    const std::vector<std::string> commandLine(argv, argv + argc);
    SweepIdentity identity;
    identity.pictures = sweepPictures(request.inputs, identity.leftOut);
    identity.options = request.given;
    const std::vector<SweepSetting> grid = sweepGrid(request);
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < identity.pictures.size(); ++i) {
        if (request.shard.holds(identity.pictures[i])) held.push_back(i);
    }

    // The folder is taken before any work, so a second sweep into it fails at once rather
    // than after minutes with one of the two tables lost.
    std::optional<SweepFolderLock> lock;
    if (std::optional<std::string> failed = takeFolder(request.outDir, lock)) {
        reportError(*failed);
        return ExitStatus::WriteFailed;
    }
    const std::string csv = (fs::path(request.outDir) / "sweep.csv").string();
    const std::string journalPath = journalPathIn(request.outDir);

    // What an earlier run of the same sweep finished, when asked to go on from it.
    std::map<std::size_t, FinishedPicture> finished;
    bool appending = false;
    if (request.resume) {
        const std::optional<std::string> text = readWhole(journalPath);
        const std::optional<SweepJournal> journal =
            text ? readJournal(*text) : std::optional<SweepJournal>();
        if (!text) {
            std::cerr << "sweep: nothing to resume in \"" << printable(request.outDir)
                      << "\"; the sweep starts from the beginning\n";
        } else if (!journal || journal->identity != identity || journal->shard != request.shard) {
            reportError("\"" + journalPath +
                        "\" is the journal of another sweep (other pictures, settings or "
                        "shard); run without --resume to start this one afresh");
            return ExitStatus::Refused;
        } else {
            for (const auto& [index, picture] : journal->finished) {
                if (picture.skipped || picture.rows.size() == grid.size()) {
                    finished.emplace(index, picture);
                }
            }
            appending = true;
        }
    }
    if (fs::exists(fs::symlink_status(csv))) {
        std::cerr << "sweep: \"" << printable(csv)
                  << "\" exists and is replaced once the new sweep is complete\n";
    }
    if (!appending) {
        if (std::optional<std::string> failed =
                writeFileWhole(journalPath, journalHeader(identity, request.shard))) {
            reportError(*failed);
            return ExitStatus::WriteFailed;
        }
    }
    JournalFile journal(journalPath);

    // The plot's fonts need a GUI application, but never a display: the offscreen platform
    // unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<std::size_t> todo;
    std::vector<std::string> todoFiles;
    for (std::size_t index : held) {
        if (finished.count(index) != 0) continue;
        todo.push_back(index);
        todoFiles.push_back(identity.pictures[index]);
    }
    SweepHooks hooks;
    hooks.stop = &stopRequested;
    hooks.pictureDone = [&](const std::vector<SweepRow>& rows) {
        const std::size_t index = todo[rows.front().pictureIndex];
        FinishedPicture picture;
        picture.sha256 = sha256Of(identity.pictures[index]);
        for (const SweepRow& row : rows) {
            picture.rows.push_back(finishedRow(row, sweepFigureSet(request)));
        }
        journal.append(journalRecord(index, picture));
        finished.emplace(index, std::move(picture));
    };
    hooks.pictureSkipped = [&](std::size_t at, const std::string& message) {
        const FinishedPicture picture{true, message, {}, {}};
        journal.append(journalRecord(todo[at], picture));
        finished.emplace(todo[at], picture);
    };

    const unsigned jobs = sweepThreads(request);
    // A progress line only for a person watching; logs and pipes get the summary alone.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto showProgress = [&](const SweepProgress& progress) {
        std::cerr << '\r' << progressLine(progress) << "\033[K" << std::flush;
    };
    {
        const StopSignals stopOnSignal;
        runSweep(todoFiles, grid, jobs, loadPictureFile,
                 terminal ? std::function<void(const SweepProgress&)>(showProgress) : nullptr,
                 hooks);
    }
    if (terminal) std::cerr << '\n';
    const TableSoFar table = tableSoFar(identity, held, finished, grid, sweepFigureSet(request));
    // Those of an earlier run too, when resumed: the table leaves them all out.
    for (std::size_t index : table.pictures) {
        if (const FinishedPicture& picture = finished.at(index); picture.skipped) {
            reportError("skipped: " + picture.message);
        }
    }
    for (const LeftOutEntry& entry : identity.leftOut) {
        std::cerr << "sweep: left out \"" << printable(entry.name) << "\": " << entry.reason
                  << '\n';
    }
    if (journal.failed()) {
        reportError("cannot write \"" + journal.path() +
                    "\"; the results are whole, but --resume would run again what it lacks");
    }

    const SweepRecord record = sweepRecordOf(commandLine, identity, table.pictures, finished);
    if (std::optional<std::string> failed =
            writeSweepFiles(request.outDir, table, record, request)) {
        reportError(*failed);
        return ExitStatus::WriteFailed;
    }

    if (table.pictures.size() < held.size()) {
        reportError("stopped: " + std::to_string(table.pictures.size()) + " of " +
                    plural(held.size(), "picture") + " done, their rows in \"" + csv +
                    "\"; the same command with --resume goes on from \"" + journalPath + "\"");
        return ExitStatus::Stopped;
    }
    const std::size_t readable = table.pictures.size() - table.skipped;
    std::cout << "sweep: " << plural(readable, "picture") << " x " << plural(grid.size(), "setting")
              << " on " << plural(jobs, "thread") << "; wrote " << csv << ", "
              << (fs::path(request.outDir) / "sweep.png").string() << " and "
              << (fs::path(request.outDir) / "sweep.json").string() << '\n';
    if (table.skipped > 0) {
        std::cout << "sweep: skipped " << table.skipped << " unreadable picture"
                  << (table.skipped == 1 ? "" : "s") << " (named on stderr)\n";
        return ExitStatus::Skipped;
    }
    return ExitStatus::Done;
}

ExitStatus runMergeCommand(const MergeRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    const std::vector<std::string> commandLine(argv, argv + argc);
    std::vector<SweepJournal> shards;
    for (const std::string& dir : request.shardDirs) {
        const std::string path = journalPathIn(dir);
        const std::optional<std::string> text = readWhole(path);
        std::optional<SweepJournal> journal = text ? readJournal(*text) : std::nullopt;
        if (!journal) {
            throw UsageError("\"" + dir + "\" holds no sweep journal (sweep.journal, which a " +
                             "sweep writes into its --out folder)");
        }
        shards.push_back(std::move(*journal));
    }
    const unsigned count = shards.front().shard.count;
    std::vector<int> given(count + 1, 0);
    for (const SweepJournal& shard : shards) {
        if (shard.identity != shards.front().identity || shard.shard.count != count) {
            throw UsageError(
                "the folders hold shards of different sweeps (other pictures, "
                "settings or number of shards)");
        }
        ++given[shard.shard.index];
    }
    for (unsigned i = 1; i <= count; ++i) {
        if (given[i] != 1) {
            throw UsageError("shard " + std::to_string(i) + "/" + std::to_string(count) +
                             (given[i] == 0 ? " is missing" : " is given more than once"));
        }
    }
    const SweepIdentity& identity = shards.front().identity;
    const SweepOptions options = readSweepOptions({"merged"}, identity.options);
    const std::vector<SweepSetting> grid = sweepGrid(options);
    std::map<std::size_t, FinishedPicture> finished;
    for (SweepJournal& shard : shards) finished.merge(shard.finished);
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < identity.pictures.size(); ++i) {
        const auto found = finished.find(i);
        if (found == finished.end() ||
            (!found->second.skipped && found->second.rows.size() != grid.size())) {
            throw UsageError("\"" + identity.pictures[i] +
                             "\" is not finished in its shard (go on with that shard's sweep "
                             "and --resume)");
        }
        all.push_back(i);
    }

    std::optional<SweepFolderLock> lock;
    if (std::optional<std::string> failed = takeFolder(request.outDir, lock)) {
        reportError(*failed);
        return ExitStatus::WriteFailed;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The merged folder is what one sweep over all the pictures leaves, its journal too.
    std::string journal = journalHeader(identity, SweepShard{});
    for (const auto& [index, picture] : finished) journal += journalRecord(index, picture);
    const TableSoFar table = tableSoFar(identity, all, finished, grid, sweepFigureSet(options));
    const SweepRecord record = sweepRecordOf(commandLine, identity, all, finished);
    std::optional<std::string> failed = writeSweepFiles(request.outDir, table, record, options);
    if (!failed) failed = writeFileWhole(journalPathIn(request.outDir), journal);
    if (failed) {
        reportError(*failed);
        return ExitStatus::WriteFailed;
    }
    std::cout << "merge: " << plural(count, "shard") << ", "
              << plural(table.pictures.size() - table.skipped, "picture") << " x "
              << plural(grid.size(), "setting") << "; wrote "
              << (fs::path(request.outDir) / "sweep.csv").string()
              << ", sweep.png and sweep.json\n";
    return table.skipped > 0 ? ExitStatus::Skipped : ExitStatus::Done;
}

}  // namespace wavebench
