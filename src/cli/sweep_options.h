#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace wavebench {

// One point of a sweep: the threshold and level count of each channel, in the order
// Cr, Y, Cb.
struct SweepSetting {
    std::array<int, 3> thresholds{};
    std::array<int, 3> counts{};

    bool operator==(const SweepSetting&) const = default;
};

// What sweep.png shows against the PSNR: bits per pixel (the coefficients' entropy), or
// the share of zeroed detail coefficients.
enum class SweepPlot { Rate, Zeroed };
std::string_view plotName(SweepPlot plot);  // "rate", "zeroed"

struct SweepRequest {
    Mode mode = Mode::Run;
    std::vector<std::string> inputs;  // pictures and folders, as typed
    std::string outDir;
    unsigned jobs = 0;  // 0: one per core

    // The list the channels without a list of their own take, all together.
    std::vector<int> thresholds = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    std::array<std::optional<std::vector<int>>, 3> channelThresholds;  // Cr, Y, Cb
    std::vector<std::array<int, 3>> counts = {{4, 5, 4}};
    SweepPlot plot = SweepPlot::Rate;
};

// Reads the arguments that follow "sweep":
//   INPUT ... --out DIR [--thresholds LIST] [--thresholds-cr|-y|-cb LIST]
//   [--counts CR,Y,CB ...] [--jobs N] [--plot rate|zeroed]    (or --help, --version)
// by the rules of splitCommandLine. Every value is checked here, so a bad one is refused
// before any work. Throws UsageError.
SweepRequest parseSweepArguments(const std::vector<std::string>& arguments);

// The settings of a sweep, in the order they are run and written. The channels without a
// list of their own move together through --thresholds; each own list is one more axis;
// the grid is the product of the axes and the --counts triples. Nested loops with the
// counts outermost, then the shared list, then Cr, Y and Cb's own lists (fastest last).
std::vector<SweepSetting> sweepGrid(const SweepRequest& request);

}  // namespace wavebench
