/*
 * Drives the sweep and merge commands from the terminal. FolderSweep does the sweeping; this code
 * hands it a picture loader, a progress callback and a stop flag, and turns its notices and
 * statuses into messages and exit statuses. The order is open, run, finish, and run is reached
 * only if open answers Going. Signal handlers stand only while run is working and speak to it
 * through one atomic flag. Progress, notices and the message of a stopped sweep go to stderr, the
 * summary of a completed one to stdout.
 */
#include "cli/sweep_command.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

#include "cli/result_files.h"
#include "frontend/sweep/folder_sweep.h"
#include "frontend/sweep/sweep_merge.h"
#include "pictures/picture_loader.h"
#include "plots/sweep_drawing.h"

namespace wavebench {

namespace {

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Counts pictures read until the first setting is done, then pictures and settings done. The time
// left assumes that the remaining settings take as long on average as the finished ones: 20 of 80
// settings after 10 s gives 10 * 60 / 20 = 30.0 s.
std::string progressLine(const SweepProgress& p) {
    char text[160];
    if (p.settingsDone == 0 && p.picturesRead < p.pictures) {
        std::snprintf(text, sizeof text, "sweep: reading pictures %zu/%zu, %.1f s elapsed",
                      p.picturesRead, p.pictures, seconds(p.elapsed));
        return text;
    }
    // snprintf returns the length of the untruncated text, so the buffer must hold the whole line
    // or the string below would read past it. The fixed words and four counts of 20 digits take
    // 121 characters, which leaves room for the seconds.
    const int written = std::snprintf(
        text, sizeof text, "sweep: pictures %zu/%zu, settings %zu/%zu, %.1f s elapsed",
        p.picturesDone, p.pictures, p.settingsDone, p.settings, seconds(p.elapsed));
    std::string line(text, static_cast<std::size_t>(written));
    // The first test also keeps the division from a zero divisor; the second drops the estimate
    // once nothing is left to do.
    if (p.settingsDone > 0 && p.settingsDone < p.settings) {
        const double left = seconds(p.elapsed) * static_cast<double>(p.settings - p.settingsDone) /
                            static_cast<double>(p.settingsDone);
        std::snprintf(text, sizeof text, ", about %.1f s left", left);
        line += text;
    }
    return line;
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
    // Puts back the dispositions that stood before the sweep, also where SA_RESETHAND has already
    // replaced the handler with the default one.
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    // A copy would restore the old dispositions when it is destroyed, while the sweep still counts
    // on the handler.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void print(const std::vector<SweepNotice>& notices) {
    for (const SweepNotice& notice : notices) {
        if (notice.kind == SweepNotice::Kind::Error) {
            reportError(notice.text);
        } else {
            std::cerr << "sweep: " << notice.text << '\n';
        }
    }
}

// There is no default label, so a compiler that checks switches can point out a status added
// later; a value outside the enumerators falls through to a failure.
ExitStatus exitStatusOf(SweepStatus status) {
    switch (status) {
        case SweepStatus::Going:
        case SweepStatus::Done:
            return ExitStatus::Done;
        case SweepStatus::Skipped:
            return ExitStatus::Skipped;
        case SweepStatus::Stopped:
            return ExitStatus::Stopped;
        case SweepStatus::Refused:
            return ExitStatus::Refused;
        case SweepStatus::WriteFailed:
            return ExitStatus::WriteFailed;
    }
    return ExitStatus::WriteFailed;
}

// The cycles, with a progress line only for a person watching; logs and pipes get the
// summary alone. Each picture is decoded as far as its region (--region) reaches.
void runWatched(FolderSweep& sweep, int side) {
    // Asks about stderr, where the progress goes, so sending stdout to a file does not hide it.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto showProgress = [](const SweepProgress& progress) {
        // Each line overwrites the last: the carriage return goes back to its start, and the
        // escape sequence clears what a longer earlier line would leave behind.
        std::cerr << '\r' << progressLine(progress) << "\033[K" << std::flush;
    };
    {
        // The inner block ends the handler's life as soon as run returns, so a signal during
        // finish has its earlier effect again.
        const StopSignals stopOnSignal;
        sweep.run(
            [side](const std::string& path, std::string& sha256) {
                return loadPictureTopLeftWithDigest(path, sha256, side);
            },
            terminal ? std::function<void(const SweepProgress&)>(showProgress) : nullptr,
            &stopRequested);
    }
    if (terminal) std::cerr << '\n';
}

// The done count includes the skipped pictures, so 10 done with 2 skipped reads as "8 pictures",
// followed by a line for the 2.
void printSummary(const SweepEnding& ending) {
    if (ending.status == SweepStatus::Stopped) {
        reportError("stopped: " + std::to_string(ending.done) + " of " +
                    plural(ending.held, "picture") + " done, their rows in \"" + ending.paths.csv +
                    "\"; the same command with --resume goes on from \"" + ending.paths.journal +
                    "\"");
        return;
    }
    std::cout << "sweep: " << plural(ending.done - ending.skipped, "picture") << " x "
              << plural(ending.settings, "setting") << " on " << plural(ending.threads, "thread")
              << "; wrote " << ending.paths.csv << ", " << ending.paths.png << " and "
              << ending.paths.json << '\n';
    if (ending.skipped > 0) {
        std::cout << "sweep: skipped " << ending.skipped << " unreadable picture"
                  << (ending.skipped == 1 ? "" : "s") << " (named on stderr)\n";
    }
}

}  // namespace

ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    // As typed, before the application object takes out any argument of its own.
    FolderSweep sweep(request, std::vector<std::string>(argv, argv + argc), sweepOutputTools());
    const SweepStage opened = sweep.open();
    // Printed before the status is looked at, so the notices of a sweep that ends here are shown
    // too.
    print(opened.notices);
    if (opened.status != SweepStatus::Going) return exitStatusOf(opened.status);

    const PlotApplication app(argc, argv);
    runWatched(sweep, decodedSide(request.region));
    const SweepEnding ending = sweep.finish();
    print(ending.notices);
    // Leaves before the summary, which would claim that the files were written.
    if (ending.status == SweepStatus::WriteFailed) return ExitStatus::WriteFailed;
    printSummary(ending);
    return exitStatusOf(ending.status);
}

ExitStatus runMergeCommand(const MergeRequest& request, int& argc, char** argv) {
    requireOutputFolder(request.outDir);
    // Copied before the application object exists, as it may take arguments of its own out of
    // argv.
    const std::vector<std::string> commandLine(argv, argv + argc);
    // Reading the shards comes before the application object, so folders refused with UsageError
    // end the command without one.
    const MergedSweep merged = readShards(request.shardDirs);
    const PlotApplication app(argc, argv);
    const MergeEnding ending = writeMerged(merged, request.outDir, commandLine, sweepOutputTools());
    if (ending.failure) {
        reportError(*ending.failure);
        return ExitStatus::WriteFailed;
    }
    std::cout << "merge: " << plural(merged.shards, "shard") << ", "
              << plural(ending.readable, "picture") << " x "
              << plural(merged.grid.size(), "setting") << "; wrote " << ending.paths.csv
              << ", sweep.png and sweep.json\n";
    return ending.skipped > 0 ? ExitStatus::Skipped : ExitStatus::Done;
}

}  // namespace wavebench
