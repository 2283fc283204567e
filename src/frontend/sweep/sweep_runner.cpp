#include "frontend/sweep/sweep_runner.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "codec/commands.h"
#include "frontend/files/folder_files.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/steps/usage.h"
#include "frontend/sweep/parallel_for.h"

namespace wavebench {

namespace fs = std::filesystem;

namespace {

// Each thread's workbench for its settings, reset for each: as a new one, without the
// page faults of a new megabyte every row.
Workbench& freshRowWorkbench() {
    thread_local const std::unique_ptr<Workbench> bench = std::make_unique<Workbench>();
    resetWorkbench(*bench);
    return *bench;
}

// Into how many tasks each picture's settings go: one while there are at least two
// pictures a thread, else enough for that many tasks, never more than the settings.
std::size_t partsOfEachPicture(std::size_t pictures, std::size_t settings, unsigned jobs) {
    if (pictures == 0) return 1;
    const std::size_t wanted = (2 * std::size_t{jobs} + pictures - 1) / pictures;
    return std::clamp<std::size_t>(wanted, 1, std::max<std::size_t>(settings, 1));
}

}  // namespace

SweepMeasures measureSetting(const Picture& picture, const SweepSetting& setting) {
    SharedPictureWork own;
    return measureSetting(picture, setting, own);
}

SweepMeasures measureSetting(const Picture& picture, const SweepSetting& setting,
                             SharedPictureWork& shared) {
    if (setting.codec != SweepCodec::Wavebench) return measureOtherCodec(picture, setting);
    Workbench& bench = freshRowWorkbench();
    for (Channel channel : kChannels) {
        const auto c = static_cast<std::size_t>(channel);
        bench.settings[channel].threshold = std::to_string(setting.thresholds[c]);
        bench.settings[channel].levelCount = std::to_string(setting.counts[c]);
    }
    showPicture(bench, picture);
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(bench, command);
    }
    // The quality figures cost more than the others together, so only the sweep and the
    // restore report ask for them.
    SweepMeasures measures{lossFigures(bench, shared.unthresholdedOf(bench)),
                           rebuildQuality(bench, shared.ssimSources())};
    if (setting.realFile) measures.file = codeCycle(bench).figures;
    return measures;
}

std::vector<std::string> sweepPictures(const std::vector<std::string>& inputs) {
    std::vector<LeftOutEntry> unused;
    return sweepPictures(inputs, unused);
}

std::vector<std::string> sweepPictures(const std::vector<std::string>& inputs,
                                       std::vector<LeftOutEntry>& leftOut) {
    leftOut.clear();
    std::vector<std::string> pictures;
    for (const std::string& input : inputs) {
        std::error_code error;
        const fs::file_status status = fs::status(input, error);
        if (!fs::exists(status)) throw UsageError("\"" + input + "\": no such file or folder");
        if (!fs::is_directory(status)) {
            pictures.push_back(input);
            continue;
        }
        std::vector<LeftOutEntry> folderLeftOut;
        const std::vector<std::string> names = folderFileNames(input, error, folderLeftOut);
        if (error) {
            throw UsageError("cannot read the folder \"" + input + "\": " + error.message());
        }
        if (names.empty()) throw UsageError("the folder \"" + input + "\" holds no files");
        for (const std::string& name : names) pictures.push_back((fs::path(input) / name).string());
        for (LeftOutEntry& entry : folderLeftOut) {
            leftOut.push_back({(fs::path(input) / entry.name).string(), std::move(entry.reason)});
        }
    }
    return pictures;
}

PictureDecoder decodingRegion(PictureDecoder decode, std::optional<PictureRegion> region) {
    if (!region) return decode;
    return [decode = std::move(decode), region = *region](const std::string& path) {
        return regionOf(decode(path), region);
    };
}

SweepOutcome runSweep(const std::vector<std::string>& pictures,
                      const std::vector<SweepSetting>& grid, unsigned jobs,
                      const PictureDecoder& decode,
                      const std::function<void(const SweepProgress&)>& progress,
                      const SweepHooks& hooks) {
    const auto started = std::chrono::steady_clock::now();
    std::atomic<std::size_t> decoded{0};
    std::atomic<std::size_t> settingsDone{0};
    std::atomic<std::size_t> picturesDone{0};
    std::size_t skippedCount = 0;
    std::size_t readableCount = pictures.size();

    auto tick = [&] {
        if (!progress) return;
        SweepProgress now;
        now.pictures = pictures.size();
        now.picturesRead = decoded;
        now.picturesDone = picturesDone + skippedCount;
        now.skipped = skippedCount;
        now.settings = readableCount * grid.size();
        now.settingsDone = settingsDone;
        now.elapsed = std::chrono::steady_clock::now() - started;
        progress(now);
    };

    // Decoding first, one task per picture; unreadable ones are left out of the cycles.
    std::vector<std::optional<Picture>> decodedPictures(pictures.size());
    std::vector<std::string> errors(pictures.size());
    std::vector<char> tried(pictures.size(), 0);  // decoded or refused; not so when stopped
    parallelFor(
        pictures.size(), jobs,
        [&](std::size_t p) {
            try {
                decodedPictures[p] = decode(pictures[p]);
            } catch (const std::runtime_error& error) {
                errors[p] = error.what();
            }
            tried[p] = 1;
            ++decoded;
        },
        tick, hooks.stop);

    std::vector<std::size_t> readable;
    std::vector<std::size_t> readableIndex(pictures.size(), 0);
    std::size_t skipped = 0;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        if (decodedPictures[p]) {
            readableIndex[p] = readable.size();
            readable.push_back(p);
        } else if (tried[p]) {
            ++skipped;
        }
    }
    skippedCount = skipped;
    readableCount = readable.size();
    if (hooks.pictureSkipped) {
        for (std::size_t p = 0; p < pictures.size(); ++p) {
            if (tried[p] && !decodedPictures[p]) hooks.pictureSkipped(p, errors[p]);
        }
    }

    // Then the settings, each writing only its own row, in tasks of a part of one
    // picture's settings: a picture's settings share their work, and threads on one
    // picture's first settings would wait for one another to make it. So a task takes all
    // of a picture's settings when there are pictures enough to keep every thread busy,
    // and fewer, in order, when there are not.
    std::vector<SweepRow> rows(readable.size() * grid.size());
    std::vector<std::atomic<std::size_t>> remaining(readable.size());
    for (auto& left : remaining) left = grid.size();
    // Each picture's shared work, let go once its last setting is done.
    std::vector<std::unique_ptr<SharedPictureWork>> shared(readable.size());
    for (auto& work : shared) work = std::make_unique<SharedPictureWork>();
    const std::size_t parts = partsOfEachPicture(readable.size(), grid.size(), jobs);
    std::mutex hookMutex;
    const auto measureRow = [&](std::size_t i) {
        const std::size_t r = i / grid.size();
        const std::size_t p = readable[r];
        SweepRow& row = rows[i];
        row.pictureIndex = p;
        row.picture = pictures[p];
        row.setting = grid[i % grid.size()];
        row.measures = measureSetting(*decodedPictures[p], row.setting, *shared[r]);
        ++settingsDone;
        if (--remaining[r] == 0) {
            shared[r].reset();
            ++picturesDone;
            if (hooks.pictureDone) {
                const auto first = rows.begin() + std::ptrdiff_t(r * grid.size());
                const std::vector<SweepRow> own(first, first + std::ptrdiff_t(grid.size()));
                const std::lock_guard lock(hookMutex);
                hooks.pictureDone(own);
            }
        }
    };
    parallelFor(
        readable.size() * parts, jobs,
        [&](std::size_t task) {
            const std::size_t r = task / parts;
            const std::size_t part = task % parts;
            const std::size_t from = grid.size() * part / parts;
            const std::size_t to = grid.size() * (part + 1) / parts;
            for (std::size_t s = from; s < to; ++s) {
                if (hooks.stop != nullptr && hooks.stop->load()) return;
                measureRow(r * grid.size() + s);
            }
        },
        tick, hooks.stop);
    tick();

    // The table up to the first picture not finished: all of it unless stopped.
    SweepOutcome outcome;
    outcome.stopped = hooks.stop != nullptr && hooks.stop->load();
    std::size_t rowCount = 0;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        if (!tried[p]) break;
        if (decodedPictures[p]) {
            if (remaining[readableIndex[p]] != 0) break;
            rowCount += grid.size();
        } else {
            outcome.skipped.push_back(errors[p]);
        }
        ++outcome.picturesDone;
    }
    if (outcome.picturesDone == pictures.size()) outcome.stopped = false;
    rows.resize(rowCount);
    outcome.rows = std::move(rows);
    return outcome;
}

}  // namespace wavebench
