#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "colour/picture.h"
#include "frontend/figures/file_figures.h"
#include "frontend/files/folder_files.h"
#include "frontend/steps/picture_region.h"
#include "frontend/sweep/shared_picture_work.h"
#include "frontend/sweep/sweep_options.h"

namespace wavebench {

// What one full cycle (load split ycbcr transform restore) records for one setting.
struct SweepMeasures : LossFigures {
    RebuildQuality quality{};
    FileFigures file{};  // only with a real file (SweepSetting::realFile)
};

struct SweepRow {
    std::size_t pictureIndex = 0;  // position in the list of pictures, skipped ones included
    std::string picture;
    SweepSetting setting;
    SweepMeasures measures;
};

// Runs the cycle on a fresh workbench with the setting's texts in the settings fields, and
// codes its file when the setting asks for one; another codec's setting runs that codec
// (measureOtherCodec).
SweepMeasures measureSetting(const Picture& picture, const SweepSetting& setting);
// The same, sharing with the picture's other settings what they have in common.
SweepMeasures measureSetting(const Picture& picture, const SweepSetting& setting,
                             SharedPictureWork& shared);

// The pictures of the inputs in order: a folder stands for its regular files whose names
// do not start with a dot, sorted by name, not recursing; anything else for itself.
// Throws UsageError for a name that does not exist, an unreadable folder, or a folder
// without such files.
std::vector<std::string> sweepPictures(const std::vector<std::string>& inputs);
// The same, with the entries of those folders that are left out by kind (a named pipe, a
// link in a loop ...), each named as the folder joined to its name.
std::vector<std::string> sweepPictures(const std::vector<std::string>& inputs,
                                       std::vector<LeftOutEntry>& leftOut);

struct SweepProgress {
    std::size_t pictures = 0, picturesRead = 0, picturesDone = 0, skipped = 0;
    std::size_t settings = 0, settingsDone = 0;  // settings over all readable pictures
    std::chrono::steady_clock::duration elapsed{};
};

struct SweepOutcome {
    std::vector<SweepRow> rows;        // picture by picture, each in grid order
    std::vector<std::string> skipped;  // one message per unreadable picture, in order
    // Stopped before the end: the rows and messages are then those of the first
    // picturesDone pictures (skipped ones included), the part of the whole table that is
    // final, in its final order.
    bool stopped = false;
    std::size_t picturesDone = 0;
};

// What a caller may add to a sweep.
struct SweepHooks {
    // Once set (from any thread, a signal handler included), no cycle starts; those
    // running end, so the sweep stops within one cycle's time.
    const std::atomic<bool>* stop = nullptr;
    // Called with a picture's rows, in grid order, as soon as they are all done: on the
    // worker thread that finished the last of them, one call at a time.
    std::function<void(const std::vector<SweepRow>&)> pictureDone;
    // Called on the calling thread, once all pictures are decoded and before any cycle,
    // for each picture that could not be read: its position in the list and the message.
    std::function<void(std::size_t, const std::string&)> pictureSkipped;
};

// Decodes a picture file as the source pane shows it; throws std::runtime_error (the twin
// and Python pass the window's decoder, whose PictureLoadError is one) with a message
// naming the file and the reason when it cannot.
using PictureDecoder = std::function<Picture(const std::string& path)>;

// The decoder that cuts the region (--region) out of every picture it decodes; without a
// region, the decoder itself.
PictureDecoder decodingRegion(PictureDecoder decode, std::optional<PictureRegion> region);

// Decodes every picture and runs every setting on it, on `jobs` threads. The rows come
// out in the same order whatever the number of threads. progress is called now and then
// on the calling thread.
SweepOutcome runSweep(const std::vector<std::string>& pictures,
                      const std::vector<SweepSetting>& grid, unsigned jobs,
                      const PictureDecoder& decode,
                      const std::function<void(const SweepProgress&)>& progress = {},
                      const SweepHooks& hooks = {});

}  // namespace wavebench
