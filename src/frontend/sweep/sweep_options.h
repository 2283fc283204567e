#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codec/channel_settings.h"
#include "frontend/steps/picture_region.h"
#include "frontend/steps/usage.h"

namespace wavebench {

// The codecs a sweep can run: ours, the everyday ones set against it (src/other_codecs),
// and the codec lab (src/codec/lab) in the configurations asked for.
enum class SweepCodec { Wavebench, Jpeg, Jpeg2000, Webp, Lab };
// "wavebench", "jpeg", "jpeg2000", "webp", "lab"
std::string_view sweepCodecName(SweepCodec codec);

// One point of a sweep: the threshold and level count of each channel, in the order
// Cr, Y, Cb; or, for another codec, its one setting (quality or ratio, other_codecs.h).
struct SweepSetting {
    std::array<int, 3> thresholds{};
    std::array<int, 3> counts{};
    SweepCodec codec = SweepCodec::Wavebench;
    int codecSetting = 0;   // another codec's only
    bool realFile = false;  // code a real file too (only with --codecs): FileFigures
    // The lab's only: its configuration as given (--lab), and the point of the curve that
    // is added to it ("rate=1bpp", "step=4"), empty when the configuration names its own.
    std::string labConfig{};
    std::string labPoint{};

    bool operator==(const SweepSetting&) const = default;
};

// What sweep.png shows against the PSNR: bits per pixel (the coefficients' entropy), or
// the share of zeroed detail coefficients.
enum class SweepPlot { Rate, Zeroed };
std::string_view plotName(SweepPlot plot);  // "rate", "zeroed"

// The lab's configuration a sweep runs without --lab: every option of the lab that brings
// it nearest JPEG 2000 on photographs (docs/lab-file.md).
inline constexpr std::string_view kDefaultLabConfig =
    "quant=deadzone,weights=on,wavelet=97,colour=full";
// Its points without --lab-points: targets of 0.25 to 3 bits per pixel, by rate control.
std::vector<std::string> defaultLabPoints();

// The lab's setting text of one lab row: its configuration with its point, which `encode
// --lab` takes as it is.
std::string labSettingText(const SweepSetting& setting);

// What a sweep runs, however it was asked for: the twin's options or Python's keywords.
struct SweepOptions {
    std::vector<std::string> inputs;  // pictures and folders, as typed
    unsigned jobs = 0;                // 0: one per core

    // The list the channels without a list of their own take, all together.
    std::vector<int> thresholds = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    std::array<std::optional<std::vector<int>>, 3> channelThresholds;  // Cr, Y, Cb
    std::vector<std::array<int, 3>> counts = {defaultLevelCounts()};
    SweepPlot plot = SweepPlot::Rate;
    // --codecs in the order given; empty (the default): ours alone, coding no file, and
    // sweep.csv as it always was.
    std::vector<SweepCodec> codecs;
    // The lab's configurations (--lab, each once, in the order given) and the points each
    // is run at (--lab-points), for --codecs lab.
    std::vector<std::string> lab = {std::string(kDefaultLabConfig)};
    std::vector<std::string> labPoints = defaultLabPoints();
    // --reference: the codec sweep.json's Bjøntegaard figures measure the others against
    // (lab: its first configuration); unset: JPEG 2000 when it runs, else the first of
    // --codecs (summaryReference).
    std::optional<SweepCodec> reference;
    // --region: the part of each picture the cycles see (regionOf); unset, the picture as
    // decoded, whose top-left corner the panes hold.
    std::optional<PictureRegion> region;
};

// The codec the others are measured against in sweep.json's summary.
SweepCodec summaryReference(const SweepOptions& options);

// The options a sweep reads, as the twin spells them; Python's keywords are the same
// names without the dashes (thresholds_y for --thresholds-y).
inline constexpr std::array<OptionEntry, 12> kSweepOptions = {{
    {"--thresholds", "LIST"},
    {"--thresholds-cr", "LIST"},
    {"--thresholds-y", "LIST"},
    {"--thresholds-cb", "LIST"},
    {"--counts", "CR,Y,CB"},
    {"--jobs", "N"},
    {"--plot", "rate|zeroed"},
    {"--codecs", "LIST"},
    {"--lab", "CONFIG"},
    {"--lab-points", "LIST"},
    {"--reference", "CODEC"},
    {"--region", "X,Y|centre"},
}};

// Options as given, in order: each a name of kSweepOptions and its value as typed.
using OptionValues = std::vector<std::pair<std::string_view, std::string>>;

// The most settings a sweep runs: each is a whole cycle per picture and a row of sweep.csv,
// so a grid beyond this is a mistyped list, not a sweep anyone waits for.
inline constexpr std::uint64_t kMostSweepSettings = 1'000'000;

// Reads a sweep's inputs and options. Every value is checked here, so a bad one is refused
// before any work: first an empty value, then, in the order given, a number that is not
// whole or out of range, counts that are not three, an unknown plot; then a grid of more
// than kMostSweepSettings; last, no inputs. The first --counts replaces the default triple,
// later ones add to it. Throws UsageError.
SweepOptions readSweepOptions(std::vector<std::string> inputs, const OptionValues& values);

// The settings of a sweep, in the order they are run and written. The channels without a
// list of their own move together through --thresholds; each own list is one more axis;
// the grid is the product of the axes and the --counts triples. Nested loops with the
// counts outermost, then the shared list, then Cr, Y and Cb's own lists (fastest last).
// With --codecs, each codec in the order given: ours the grid above, each with a real file,
// the others their settings (codecSettings), the lab each configuration at each point
// (a configuration that names its rate or step once, as it is).
std::vector<SweepSetting> sweepGrid(const SweepOptions& options);

// How many settings sweepGrid gives, counted without making them; at most UINT64_MAX.
std::uint64_t sweepGridSize(const SweepOptions& options);

// Another codec's settings in a sweep, from the lowest rate to the highest: JPEG and WebP
// qualities 5, 10, 20, 30, 50, 70, 85, 95; JPEG 2000 ratios 192, 96, 48, 24, 12, 6, 3
// (0.125 to 8 bits per colour pixel). Empty for ours.
std::vector<int> codecSettings(SweepCodec codec);

// The threads a sweep runs on: --jobs, or one per core.
unsigned sweepThreads(const SweepOptions& options);

}  // namespace wavebench
